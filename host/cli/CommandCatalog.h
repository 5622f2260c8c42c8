#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace dexaro::cli {

// One option as a command's help lists it.
struct OptionInfo
{
    QStringList names;   // "-a", "--algorithm"
    QString value;       // "NAME" for an option that takes a value, else ""
    QString description; // first line of its description
};

struct ActionInfo
{
    QString name;
    QList<OptionInfo> options;
};

// What the man page, the completions and `--help` say about one command,
// read from the command table and from each command's own --help, so that
// a new command appears everywhere without a hand-written list.
struct CommandInfo
{
    QString name;
    QString summary;
    QString help; // the command's --help text
    QList<OptionInfo> options;
    QList<ActionInfo> actions;
    QStringList examples;
};

// Every registered command, by name.
QList<CommandInfo> commandCatalog();

// The options listed under "Options:" in a help text.
QList<OptionInfo> optionsInHelp(const QString &help);
// The actions a help text names: the first word of each line under
// "Actions:", or the words of the ACTION argument's description
// ("encode or decode.").
QStringList actionsInHelp(const QString &help);

// Command lines that show a command at work, for its --help and the man page.
QStringList examplesFor(const QString &command);

// A summary or description without its closing full stop, as lists show them.
QString withoutFinalStop(QString text);

} // namespace dexaro::cli
