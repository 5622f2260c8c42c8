#pragma once

#include <QStringList>
#include <QStringView>

struct UBreakIterator;

namespace dexaro {

// Splits one line into the words that case conversion joins again: at
// separators (anything that is not a letter or digit), at changes of case
// ("fooBar", and "XMLHttp" before the last capital of an acronym), between
// letters and digits, and at Unicode word boundaries (so text without spaces,
// such as Japanese, splits into its dictionary words). An apostrophe inside
// a word ("don't") is dropped rather than splitting it. Combining marks stay
// with their letter.
class WordSplitter
{
public:
    WordSplitter();
    ~WordSplitter();
    WordSplitter(const WordSplitter &) = delete;
    WordSplitter &operator=(const WordSplitter &) = delete;

    QStringList split(QStringView line);

private:
    UBreakIterator *m_words = nullptr;
};

} // namespace dexaro
