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
    LineBreak lineBreak(qsizetype line) const;
    // The line without its break.
    QStringView content(qsizetype line) const;
    // The line with its break, as written.
    QStringView whole(qsizetype line) const;

private:
    QString m_text;
    std::vector<qsizetype> m_starts{0}; // one per line, then the text's length
};

} // namespace dexaro
