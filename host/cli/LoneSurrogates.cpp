/*
 * Passes surrogate pairs through and turns each unpaired unit into six ASCII characters; feed
 * takes the pieces in order, finish ends the text.
 */
#include "host/cli/LoneSurrogates.h"

namespace dexaro::cli {
namespace {

void appendEscape(QString &out, QChar unit)
{
    out += QStringLiteral("\\u%1").arg(unit.unicode(), 4, 16, QLatin1Char('0'));
}

} // namespace

QString LoneSurrogateEscaper::feed(QStringView piece)
{
    QString text = m_pending + piece.toString();
    m_pending.clear();
    // Held back even when it is the whole piece: D83D returns nothing, then DE00 at the start of
    // the next piece completes the pair.
    if (!text.isEmpty() && text.back().isHighSurrogate()) {
        m_pending = text.back();
        text.chop(1);
    }
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text[i];
        if (unit.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += unit;
            out += text[++i];
        } else if (unit.isSurrogate()) {
            appendEscape(out, unit);
        } else {
            out += unit;
        }
    }
    return out;
}

// Without this call a high surrogate ending the last piece would be lost.
QString LoneSurrogateEscaper::finish()
{
    QString out;
    if (!m_pending.isEmpty())
        appendEscape(out, m_pending.front());
    m_pending.clear();
    return out;
}

QString escapeLoneSurrogates(QStringView text)
{
    LoneSurrogateEscaper escaper;
    return escaper.feed(text) + escaper.finish();
}

} // namespace dexaro::cli
