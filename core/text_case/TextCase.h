#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace dexaro {

// The cases the case converter writes, in the order the page lists them.
enum class TextCase { camel, pascal, snake, constant, kebab, train, dot, title, sentence, lower, upper };

struct TextCaseInfo
{
    TextCase value;
    QString label; // shown on the page, written in its own case ("snake_case")
    QString name;  // the command-line name ("snake")
};

const QList<TextCaseInfo> &textCases();
std::optional<TextCase> textCaseNamed(const QString &name);

} // namespace dexaro
