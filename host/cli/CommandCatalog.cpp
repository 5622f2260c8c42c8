/*
 * Builds the command catalogue by running the commands themselves: each registered command is run
 * with --help while standard output is captured, and the captured text is parsed for options and
 * action names. Each action found is then asked for its own help in the same way. The parsers go
 * by layout alone, so the section titles, the indentation and the double space before a
 * description are a format that the help texts have to keep.
 */
#include "host/cli/CommandCatalog.h"

#include "host/cli/CliCommand.h"

#include <QRegularExpression>

#include <algorithm>

namespace dexaro::cli {

namespace {

// The help a command prints for ARGUMENTS, or "" when it fails.
QString helpOf(const CliCommand &command, const QStringList &arguments)
{
    QByteArray sink;
    // The capture is program-wide and points at a local buffer, so it must be switched off before
    // this function returns. Catching every exception makes sure that the reset below is reached.
    CliContext::captureOutput(&sink);
    try {
        CliContext context(command.name, arguments);
        command.run(context);
    } catch (...) {
        // Drops whatever was written before the failure, so that half a help text is never parsed.
        sink.clear();
    }
    CliContext::captureOutput(nullptr);
    return QString::fromUtf8(sink);
}

// The lines of one titled section ("Options:") of a help text.
QStringList sectionLines(const QString &help, const QString &title)
{
    QStringList lines;
    bool inside = false;
    for (const QString &line : help.split(u'\n')) {
        if (line == title) {
            inside = true;
            continue;
        }
        // A blank or unindented line ends the section, which keeps the lines of later sections
        // out.
        if (inside && (line.isEmpty() || !line.startsWith(u' ')))
            break;
        if (inside)
            lines += line;
    }
    return lines;
}

} // namespace

QList<OptionInfo> optionsInHelp(const QString &help)
{
    // "  -a, --algorithm <NAME>  Print only ..." and "  --seconds  ...".
    static const QRegularExpression optionLine(QStringLiteral(
        "^ {2,}((?:-[A-Za-z0-9](?:, )?)?(?:--[A-Za-z0-9][A-Za-z0-9-]*)?)(?: <([^>]+)>)?(?: {2,}(.*))?$"));
    QList<OptionInfo> options;
    for (const QString &line : sectionLines(help, QStringLiteral("Options:"))) {
        const QRegularExpressionMatch match = optionLine.match(line);
        // Both name forms are optional in the pattern, so a wrapped description line can match
        // with an empty first group. Such lines are skipped, and only the first line of a
        // description is kept.
        if (!match.hasMatch() || match.captured(1).isEmpty())
            continue;
        OptionInfo option;
        for (const QString &name : match.captured(1).split(QStringLiteral(", "), Qt::SkipEmptyParts))
            option.names += name;
        option.value = match.captured(2);
        option.description = match.captured(3).trimmed();
        options += option;
    }
    return options;
}

QStringList actionsInHelp(const QString &help)
{
    static const QRegularExpression actionName(QStringLiteral("^[a-z][a-z0-9-]*$"));
    QStringList actions;
    for (const QString &line : sectionLines(help, QStringLiteral("Actions:"))) {
        // Continuation lines of a description are indented further.
        if (line.startsWith(QStringLiteral("   ")))
            continue;
        const QString word = line.trimmed().section(u' ', 0, 0);
        if (actionName.match(word).hasMatch() && !actions.contains(word))
            actions += word;
    }
    if (!actions.isEmpty())
        return actions;
    for (const QString &line : sectionLines(help, QStringLiteral("Arguments:"))) {
        const QString trimmed = line.trimmed();
        if (!trimmed.startsWith(QStringLiteral("ACTION ")))
            continue;
        // Seven characters are the length of "ACTION ". A description "encode, decode or check."
        // then yields encode, decode and check.
        QString words = trimmed.mid(7).trimmed();
        if (words.endsWith(u'.'))
            words.chop(1);
        for (const QString &word :
             words.split(QRegularExpression(QStringLiteral(",? or |, |\\|")), Qt::SkipEmptyParts))
            if (actionName.match(word.trimmed()).hasMatch())
                actions += word.trimmed();
    }
    return actions;
}

QList<CommandInfo> commandCatalog()
{
    QList<CommandInfo> catalog;
    for (const CliCommand &command : registeredCommands()) {
        CommandInfo info;
        info.name = command.name;
        info.summary = command.summary;
        info.help = helpOf(command, {QStringLiteral("--help")});
        info.options = optionsInHelp(info.help);
        for (const QString &action : actionsInHelp(info.help)) {
            // When this run fails the help is empty, and the action stays listed without options.
            const QString actionHelp = helpOf(command, {action, QStringLiteral("--help")});
            info.actions += ActionInfo{action, optionsInHelp(actionHelp)};
        }
        info.examples = examplesFor(command.name);
        catalog += info;
    }
    std::sort(catalog.begin(), catalog.end(),
              [](const CommandInfo &a, const CommandInfo &b) { return a.name < b.name; });
    return catalog;
}

QString withoutFinalStop(QString text)
{
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

} // namespace dexaro::cli
