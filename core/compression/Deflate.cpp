/*
 * Compresses and decompresses byte streams with zlib, passing output to a sink in blocks of at
 * most 64 KiB. Each direction keeps its z_stream in a heap-allocated State, set up in the
 * constructor and released in the destructor. Callers feed input in pieces of whatever size and
 * then finish: for the deflater that writes the remaining output, for the inflater it checks that
 * the data came to a proper end. Failures surface as ToolException, and output already handed to
 * the sink by then is not taken back. The whole-buffer functions at the end run the same cycle
 * with a sink that appends to a QByteArray.
 */
#include "core/compression/Deflate.h"

#include "core/errors/ToolException.h"

#include <zlib.h>

#include <algorithm>

namespace dexaro {

namespace {

constexpr qsizetype bufferSize = 64 * 1024;
// zlib counts in 32-bit unsigned; larger inputs are fed in slices.
constexpr qsizetype largestSlice = qsizetype(1) << 30;

// zlib picks the wrapper from this number: 15 is a 32 KiB window with a zlib header, 16 more asks
// for a gzip header, and a negative value means bare deflate data without header or checksum. Both
// directions use it, so they agree on the format.
int windowBits(CompressionFormat format)
{
    switch (format) {
    case CompressionFormat::gzip:
        return 15 + 16;
    case CompressionFormat::zlib:
        return 15;
    case CompressionFormat::raw:
        break;
    }
    return -15;
}

// Uses a larger unit only when it divides evenly, so the text is never rounded: 10000000 gives "10
// MB", 1500000 gives "1500000 bytes".
QString sizeText(qint64 bytes)
{
    if (bytes >= 1000LL * 1000 * 1000 && bytes % (1000LL * 1000 * 1000) == 0)
        return QStringLiteral("%1 GB").arg(bytes / (1000LL * 1000 * 1000));
    if (bytes >= 1000LL * 1000 && bytes % (1000LL * 1000) == 0)
        return QStringLiteral("%1 MB").arg(bytes / (1000LL * 1000));
    return QStringLiteral("%1 bytes").arg(bytes);
}

QString formatName(CompressionFormat format)
{
    return compressionFormatInfo(format).label;
}

[[noreturn]] void throwDamaged(const z_stream &stream, CompressionFormat format, QByteArrayView input)
{
    QString reason = stream.msg ? QString::fromLatin1(stream.msg) : QStringLiteral("invalid data");
    QString message = QStringLiteral("The %1 data is damaged (%2).").arg(formatName(format), reason);
    // A wrong choice of format is the usual reason for a bad header.
    const std::optional<CompressionFormat> detected = detectCompressionFormat(input);
    // The hint is added only while the current member has produced no output. Once bytes have come
    // out, the header was accepted and the fault lies further in.
    if (stream.total_out == 0 && detected && *detected != format)
        message += QStringLiteral(" It looks like %1 data.").arg(formatName(*detected));
    throw ToolException(message);
}

} // namespace

struct Deflater::State
{
    z_stream stream{};
    bool finished = false;
};

Deflater::Deflater(CompressionFormat format, int level)
    : m_state(std::make_unique<State>())
{
    // Level 0 would store without compressing and -1 would mean zlib's default; both become 1
    // here.
    level = std::clamp(level, 1, 9);
    if (deflateInit2(&m_state->stream, level, Z_DEFLATED, windowBits(format), 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw ToolException(QStringLiteral("Could not start compressing: out of memory."));
}

Deflater::~Deflater()
{
    deflateEnd(&m_state->stream);
}

namespace {

// Calls deflate until it has no more to give. A full buffer may mean that output is still pending,
// so the loop goes on; with Z_FINISH it also goes on until zlib reports the end of the stream.
// Z_BUF_ERROR is no failure here: it follows when the previous call filled the buffer exactly and
// nothing was left.
void runDeflate(z_stream &stream, int flush, const ByteSink &sink)
{
    char buffer[bufferSize];
    int result;
    do {
        stream.next_out = reinterpret_cast<Bytef *>(buffer);
        stream.avail_out = uInt(bufferSize);
        result = deflate(&stream, flush);
        if (result == Z_STREAM_ERROR)
            throw ToolException(QStringLiteral("Compressing failed."));
        const qsizetype produced = bufferSize - qsizetype(stream.avail_out);
        if (produced > 0)
            sink(QByteArrayView(buffer, produced));
    } while (stream.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
}

} // namespace

void Deflater::feed(QByteArrayView input, const ByteSink &sink)
{
    z_stream &stream = m_state->stream;
    while (!input.isEmpty()) {
        const QByteArrayView slice = input.first(std::min(input.size(), largestSlice));
        input = input.sliced(slice.size());
        // zlib declares next_in without const but does not write through it. The slice is used up
        // when runDeflate returns, so the caller's buffer need not outlive this call.
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(slice.data()));
        stream.avail_in = uInt(slice.size());
        runDeflate(stream, Z_NO_FLUSH, sink);
    }
}

void Deflater::finish(const ByteSink &sink)
{
    // A second call writes nothing. The flag is set after the last block went out, so a throwing
    // sink leaves it false.
    if (m_state->finished)
        return;
    m_state->stream.next_in = nullptr;
    m_state->stream.avail_in = 0;
    runDeflate(m_state->stream, Z_FINISH, sink);
    m_state->finished = true;
}

struct Inflater::State
{
    z_stream stream{};
    CompressionFormat format;
    qint64 limit;
    // Counts over all gzip members, unlike zlib's total_out, which inflateReset sets back to zero.
    qint64 produced = 0;
    bool started = false; // some input arrived
    bool memberEnded = false;
    QByteArray head; // the first bytes, to name a likely format in errors
};

Inflater::Inflater(CompressionFormat format, qint64 outputLimit)
    : m_state(std::make_unique<State>())
{
    m_state->format = format;
    m_state->limit = outputLimit;
    if (inflateInit2(&m_state->stream, windowBits(format)) != Z_OK)
        throw ToolException(QStringLiteral("Could not start decompressing: out of memory."));
}

Inflater::~Inflater()
{
    inflateEnd(&m_state->stream);
}

qint64 Inflater::outputSize() const
{
    return m_state->produced;
}

void Inflater::feed(QByteArrayView input, const ByteSink &sink)
{
    State &state = *m_state;
    z_stream &stream = state.stream;
    if (!input.isEmpty())
        state.started = true;
    // Collects two bytes even if they arrive in separate calls, as with a first piece of one byte.
    if (state.head.size() < 2)
        state.head += input.first(std::min<qsizetype>(input.size(), 2 - state.head.size()));
    char buffer[bufferSize];
    while (!input.isEmpty()) {
        if (state.memberEnded) {
            // Only gzip may go on: with another member (a concatenated file),
            // or with zero bytes of padding, which are skipped.
            if (state.format != CompressionFormat::gzip)
                throw ToolException(
                    QStringLiteral("The %1 data goes on after its end.").arg(formatName(state.format)));
            if (input.front() == '\0') {
                input = input.sliced(1);
                continue;
            }
            // Keeps the allocated window and the chosen format and expects a fresh header, so
            // non-zero bytes that are no gzip member end as damaged data.
            inflateReset(&stream);
            state.memberEnded = false;
        }
        const QByteArrayView slice = input.first(std::min(input.size(), largestSlice));
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(slice.data()));
        stream.avail_in = uInt(slice.size());
        for (;;) {
            stream.next_out = reinterpret_cast<Bytef *>(buffer);
            stream.avail_out = uInt(bufferSize);
            const int result = inflate(&stream, Z_NO_FLUSH);
            const qsizetype produced = bufferSize - qsizetype(stream.avail_out);
            if (result == Z_NEED_DICT)
                throw ToolException(
                    QStringLiteral("The zlib data needs a preset dictionary, which is not given."));
            if (result == Z_DATA_ERROR)
                throwDamaged(stream, state.format, state.head);
            if (result == Z_MEM_ERROR)
                throw ToolException(QStringLiteral("Decompressing ran out of memory."));
            // Checked before the sink is called, so it never receives more than the limit in
            // total. With a limit of 100000, a first block of 65536 bytes passes and a second full
            // one throws, as 131072 is too much; exactly 100000 is allowed.
            if (state.produced + produced > state.limit)
                throw OutputLimitExceeded(
                    QStringLiteral("The data decompresses to more than %1, so decompressing "
                                   "stopped there.")
                        .arg(sizeText(state.limit)));
            state.produced += produced;
            if (produced > 0)
                sink(QByteArrayView(buffer, produced));
            if (result == Z_STREAM_END) {
                state.memberEnded = true;
                break;
            }
            // Z_BUF_ERROR or an output buffer not filled: all input is used.
            if (stream.avail_out != 0 || result == Z_BUF_ERROR)
                break;
        }
        // Keeps what inflate did not read. If a member ends after 60 of 100 bytes, the other 40 go
        // round the outer loop as padding or the next member.
        input = input.sliced(slice.size() - qsizetype(stream.avail_in));
        // Without this, input that inflate refuses to read would be offered again forever.
        if (!state.memberEnded && stream.avail_in != 0)
            throwDamaged(stream, state.format, state.head);
    }
}

// Writes no output, since feed has already drained it. Truncation shows only here, because feed
// cannot know whether more input will follow; a second gzip member that was begun but not
// completed counts as cut short too.
void Inflater::finish()
{
    if (!m_state->started)
        throw ToolException(QStringLiteral("There is no compressed data."));
    if (!m_state->memberEnded)
        throw ToolException(QStringLiteral("The %1 data is cut short: it ends before its last block.")
                                .arg(formatName(m_state->format)));
}

QByteArray Compression::compress(QByteArrayView data, CompressionFormat format, int level)
{
    QByteArray out;
    const ByteSink sink = [&out](QByteArrayView bytes) { out += bytes; };
    Deflater deflater(format, level);
    deflater.feed(data, sink);
    // zlib holds data back while compressing, so the result is incomplete until this call.
    deflater.finish(sink);
    return out;
}

QByteArray Compression::decompress(QByteArrayView data, CompressionFormat format, qint64 outputLimit)
{
    QByteArray out;
    Inflater inflater(format, outputLimit);
    inflater.feed(data, [&out](QByteArrayView bytes) { out += bytes; });
    inflater.finish();
    return out;
}

} // namespace dexaro
