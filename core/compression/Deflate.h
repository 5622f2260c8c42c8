#pragma once

#include "core/compression/CompressionFormat.h"
#include "core/errors/ToolException.h"

#include <QByteArray>

#include <functional>
#include <memory>

namespace dexaro {

// Receives output as it is produced, so neither direction holds a whole
// file in memory.
using ByteSink = std::function<void(QByteArrayView)>;

// Compresses a stream fed in pieces. Levels 1 (fastest) to 9 (smallest).
class Deflater
{
public:
    Deflater(CompressionFormat format, int level);
    ~Deflater();
    Deflater(const Deflater &) = delete;
    Deflater &operator=(const Deflater &) = delete;

    void feed(QByteArrayView input, const ByteSink &sink);
    void finish(const ByteSink &sink);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// Thrown when decompressed data would pass the inflater's output limit.
class OutputLimitExceeded : public ToolException
{
public:
    using ToolException::ToolException;
};

// Decompresses a stream fed in pieces. Throws ToolException, with a
// sentence for the user, on damaged data, on data that ends too early (at
// finish) and when the output would pass `outputLimit` bytes. A gzip file
// of several members decodes whole, as one file.
class Inflater
{
public:
    static constexpr qint64 defaultLimit = 1000LL * 1000 * 1000; // 1 GB

    Inflater(CompressionFormat format, qint64 outputLimit = defaultLimit);
    ~Inflater();
    Inflater(const Inflater &) = delete;
    Inflater &operator=(const Inflater &) = delete;

    void feed(QByteArrayView input, const ByteSink &sink);
    void finish();
    qint64 outputSize() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// Whole buffers, for texts and tests.
class Compression
{
public:
    static QByteArray compress(QByteArrayView data, CompressionFormat format, int level);
    static QByteArray decompress(QByteArrayView data, CompressionFormat format,
                                 qint64 outputLimit = Inflater::defaultLimit);
};

} // namespace dexaro
