/*
 * Records where each line starts, then the text's length: "a", LF, "b" gives 0, 2, 3, the 0 coming
 * from the member's initializer.
 */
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

} // namespace dexaro
