#pragma once

#include <QString>
#include <QStringView>

#include <vector>

namespace dexaro {

enum class LineBreak : unsigned char { none, lf, crlf };

// A text cut into lines the way diff and patch read it: a line ends at LF,
// a CR just before the LF belongs to the break, a lone CR is ordinary text.
// The text is shared, not copied; a text of n breaks has n lines, plus one
// when something follows the last break (an empty text has none).
class TextLines
{
public:
    TextLines() = default;
    explicit TextLines(QString text);

    const QString &text() const { return m_text; }
    qsizetype count() const { return qsizetype(m_starts.size()) - 1; }

    qsizetype start(qsizetype line) const { return m_starts[std::size_t(line)]; }
    // Offset past the line's break.
    qsizetype end(qsizetype line) const { return m_starts[std::size_t(line) + 1]; }
    LineBreak lineBreak(qsizetype line) const
    {
        const qsizetype from = start(line);
        const qsizetype last = end(line) - 1;
        if (last < from || data()[last] != u'\n')
            return LineBreak::none;
        return last > from && data()[last - 1] == u'\r' ? LineBreak::crlf : LineBreak::lf;
    }
    // The line without its break.
    QStringView content(qsizetype line) const
    {
        const qsizetype from = start(line);
        qsizetype to = end(line);
        if (to > from && data()[to - 1] == u'\n') {
            --to;
            if (to > from && data()[to - 1] == u'\r')
                --to;
        }
        return QStringView(data() + from, to - from);
    }
    // The line with its break, as written.
    QStringView whole(qsizetype line) const
    {
        return QStringView(data() + start(line), end(line) - start(line));
    }

private:
    const char16_t *data() const { return reinterpret_cast<const char16_t *>(m_text.constData()); }

    QString m_text;
    std::vector<qsizetype> m_starts{0}; // one per line, then the text's length
};

} // namespace dexaro
