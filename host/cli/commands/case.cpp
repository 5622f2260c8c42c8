// dexaro-cli case [--to NAME] [FILE]
#include "host/cli/CliCommand.h"

#include "core/text_case/CaseTools.h"

#include <QCommandLineParser>

namespace dexaro::cli {
namespace {

// Tells run() whether a line break must still be added. A lone \r counts as one; empty text does
// not have one.
bool endsWithLineBreak(const QString &text)
{
    return text.endsWith(u'\n') || text.endsWith(u'\r');
}

// Serves both the help text and the error message, so the two list the same names from the
// textCases() table.
QString caseNames()
{
    QStringList names;
    for (const TextCaseInfo &info : textCases())
        names.append(info.name);
    return names.join(QStringLiteral(", "));
}

// Every case, one "label: text" line each; a text of several lines is
// written under its label as a block, blocks separated by a blank line.
void writeAll(QString text)
{
    // Takes off one final line break and no more: "a\n" is written as a single line, while "a\n\n"
    // keeps one \n and is written in blocks. A final \r\n goes as a pair, as a leftover \r would
    // make one line look like several.
    if (text.endsWith(u'\n'))
        text.chop(text.endsWith(QStringLiteral("\r\n")) ? 2 : 1);
    else if (text.endsWith(u'\r'))
        text.chop(1);
    const bool multiLine = text.contains(u'\n') || text.contains(u'\r');
    const QStringList converted = CaseTools::convertAll(text);
    for (qsizetype i = 0; i < converted.size(); ++i) {
        // The index ties the results to textCases(): convertAll has to return the same cases in
        // the same order, or text would appear under the wrong label.
        const QString &label = textCases()[i].label;
        // The blank line goes in front of each block but the first, so none is added after the
        // last.
        if (multiLine)
            CliContext::writeOut((i > 0 ? QStringLiteral("\n") : QString()) + label + QStringLiteral(":\n") +
                                 converted[i] + QStringLiteral("\n"));
        else
            CliContext::writeLine(label + QStringLiteral(": ") + converted[i]);
    }
}

int run(CliContext &context)
{
    QCommandLineParser parser;
    const QCommandLineOption to(QStringLiteral("to"),
                                QStringLiteral("Write only this case: %1.").arg(caseNames()),
                                QStringLiteral("NAME"));
    parser.addOption(to);
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("Input file (standard input if absent)."),
                                 QStringLiteral("[FILE]"));
    if (!context.parse(parser, QStringLiteral("Converts text to camelCase, PascalCase, snake_case, "
                                              "CONSTANT_CASE, kebab-case, Train-Case, dot.case, Title Case, "
                                              "Sentence case, lower and upper case. Each line is converted "
                                              "on its own. Without --to, every case is written.")))
        return context.exitCode();

    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 1)
        throw UsageError(QStringLiteral("Give at most one input file. Run dexaro-cli case --help."));
    // Settled before the input is read, so an unknown name fails without waiting for standard
    // input. Left empty, it means that every case is wanted.
    std::optional<TextCase> target;
    if (parser.isSet(to)) {
        target = textCaseNamed(parser.value(to));
        if (!target)
            throw UsageError(
                QStringLiteral("Unknown case \"%1\": use one of %2.").arg(parser.value(to), caseNames()));
    }
    const QString text = CliContext::readText(positional.value(0));
    if (!target) {
        writeAll(text);
        return 0;
    }
    const QString converted = CaseTools::convert(text, *target);
    CliContext::writeOut(converted);
    // With --to the converted text goes out as it is, and a line break is added only when it lacks
    // one; an empty result therefore still writes one line break.
    if (!endsWithLineBreak(converted))
        CliContext::writeOut(QStringLiteral("\n"));
    return 0;
}

const CliRegistration registration({QStringLiteral("case"),
                                    QStringLiteral("Convert text between camelCase, snake_case and more."),
                                    run});

} // namespace
} // namespace dexaro::cli
