#pragma once

#include "core/text_case/TextCase.h"

#include <QStringList>

namespace dexaro {

// Converts text between identifier and prose cases. Each line is converted
// on its own and the line breaks (LF, CRLF, CR) are kept as they were.
// Case mapping is Unicode's full mapping in the root locale (ß → SS in upper
// case, final sigma in lower case); language-specific rules such as the
// Turkish dotless i are not applied.
class CaseTools
{
public:
    // The words of one line, as split for conversion (see WordSplitter).
    static QStringList words(QStringView line);
    static QString convert(const QString &text, TextCase to);
    // Every case of textCases(), in that order.
    static QStringList convertAll(const QString &text);

    static QString toLower(QStringView text);
    static QString toUpper(QStringView text);
    // The first letter in title case, the rest in lower case.
    static QString toTitle(QStringView word);
};

} // namespace dexaro
