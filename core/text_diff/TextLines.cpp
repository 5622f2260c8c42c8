#include "core/text_diff/TextLines.h"

namespace dexaro {

TextLines::TextLines(QString text)
    : m_text(std::move(text))
{
    const QStringView view(m_text);
    const qsizetype size = view.size();
    m_starts.reserve(std::size_t(size / 40 + 2));
    qsizetype from = 0;
    while (from < size) {
        const qsizetype newline = view.indexOf(u'\n', from);
        from = newline < 0 ? size : newline + 1;
        m_starts.push_back(from);
    }
}

LineBreak TextLines::lineBreak(qsizetype line) const
{
    const qsizetype last = end(line) - 1;
    if (last < start(line) || m_text.at(last) != u'\n')
        return LineBreak::none;
    return last > start(line) && m_text.at(last - 1) == u'\r' ? LineBreak::crlf : LineBreak::lf;
}

QStringView TextLines::content(qsizetype line) const
{
    const qsizetype from = start(line);
    qsizetype to = end(line);
    if (to > from && m_text.at(to - 1) == u'\n') {
        --to;
        if (to > from && m_text.at(to - 1) == u'\r')
            --to;
    }
    return QStringView(m_text).mid(from, to - from);
}

QStringView TextLines::whole(qsizetype line) const
{
    return QStringView(m_text).mid(start(line), end(line) - start(line));
}

} // namespace dexaro
