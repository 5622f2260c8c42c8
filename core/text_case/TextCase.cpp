/*
 * Holds the fixed table of text cases with their labels and names, and finds a case by its name.
 * CaseTools::convertAll returns its results in table order, so moving a row also moves its result.
 */
#include "core/text_case/TextCase.h"

namespace dexaro {

const QList<TextCaseInfo> &textCases()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const QList<TextCaseInfo> cases = {
        {TextCase::camel, QStringLiteral("camelCase"), QStringLiteral("camel")},
        {TextCase::pascal, QStringLiteral("PascalCase"), QStringLiteral("pascal")},
        {TextCase::snake, QStringLiteral("snake_case"), QStringLiteral("snake")},
        {TextCase::constant, QStringLiteral("CONSTANT_CASE"), QStringLiteral("constant")},
        {TextCase::kebab, QStringLiteral("kebab-case"), QStringLiteral("kebab")},
        {TextCase::train, QStringLiteral("Train-Case"), QStringLiteral("train")},
        {TextCase::dot, QStringLiteral("dot.case"), QStringLiteral("dot")},
        {TextCase::title, QStringLiteral("Title Case"), QStringLiteral("title")},
        {TextCase::sentence, QStringLiteral("Sentence case"), QStringLiteral("sentence")},
        {TextCase::lower, QStringLiteral("lower case"), QStringLiteral("lower")},
        {TextCase::upper, QStringLiteral("UPPER CASE"), QStringLiteral("upper")},
    };
    return cases;
}

std::optional<TextCase> textCaseNamed(const QString &name)
{
    for (const TextCaseInfo &info : textCases()) {
        // Letter case is ignored but the whole name must match: "SNAKE" finds snake, while the
        // label "snake_case" finds nothing.
        if (info.name.compare(name, Qt::CaseInsensitive) == 0)
            return info.value;
    }
    return std::nullopt;
}

} // namespace dexaro
