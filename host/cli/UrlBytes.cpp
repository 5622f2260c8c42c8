/*
 * Walks the bytes once, stretching a run over well-formed UTF-8 and cutting it at each byte that
 * starts no valid sequence. Runs go to UrlTools::encode as text; the bytes between them are
 * written as %XX here.
 */
#include "host/cli/UrlBytes.h"

namespace dexaro::cli {
namespace {

// Length of the well-formed UTF-8 sequence at `at`, or 0 when there is none.
qsizetype sequenceLength(QByteArrayView bytes, qsizetype at)
{
    const auto byte = [&](qsizetype i) { return quint8(bytes[i]); };
    const quint8 lead = byte(at);
    if (lead < 0x80)
        return 1;
    qsizetype length = 0;
    quint8 low = 0x80;
    quint8 high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF; // nothing above U+10FFFF
    } else {
        return 0;
    }
    // The length test comes first, so a sequence cut off by the end of the data returns 0 before
    // its second byte is read.
    if (at + length > bytes.size() || byte(at + 1) < low || byte(at + 1) > high)
        return 0;
    for (qsizetype i = 2; i < length; ++i)
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF)
            return 0;
    return length;
}

} // namespace

QString percentEncodeBytes(QByteArrayView bytes, UrlScope scope)
{
    QString out;
    qsizetype runStart = 0;
    auto flushRun = [&](qsizetype end) {
        if (end > runStart)
            out += UrlTools::encode(QString::fromUtf8(bytes.sliced(runStart, end - runStart)), scope);
    };
    qsizetype at = 0;
    while (at < bytes.size()) {
        const qsizetype length = sequenceLength(bytes, at);
        if (length > 0) {
            at += length;
            continue;
        }
        // For 41 FF 42 the run 41 is flushed, %FF is written and the flush after the loop handles
        // 42. Only one byte is skipped, as a valid sequence may start at the next.
        flushRun(at);
        out += QStringLiteral("%%1").arg(quint8(bytes[at]), 2, 16, QLatin1Char('0')).toUpper();
        runStart = ++at;
    }
    flushRun(at);
    return out;
}

} // namespace dexaro::cli
