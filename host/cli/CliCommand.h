#pragma once

#include "core/errors/ToolException.h"

#include <QByteArray>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <functional>

class QFile;

namespace dexaro::cli {

// A failure that ends the program with its own exit code: 2 for a command
// line that cannot be used (as diff and cmp do), or for trouble in a command
// whose 1 means "a result that differs".
class CliFailure : public ToolException
{
public:
    explicit CliFailure(QString message, int exitCode = 2)
        : ToolException(std::move(message))
        , m_exitCode(exitCode)
    {}
    int exitCode() const { return m_exitCode; }

private:
    int m_exitCode;
};
using UsageError = CliFailure;

// The layout every help text shares: the usage line, a blank line, the
// description wrapped to 79 columns, then titled sections ("Options:" ...)
// each after a blank line.
QString helpText(const QString &usage, const QString &description, const QStringList &sections);

// What a subcommand gets: its own arguments (without the program and tool
// names) and the shared input/output helpers.
class CliContext
{
public:
    CliContext(QString command, QStringList arguments);

    const QString &command() const { return m_command; }
    const QStringList &arguments() const { return m_arguments; }

    // Adds --help, parses the arguments and prints the help when asked.
    // Returns false when the help was printed (exitCode() is then 0); throws
    // UsageError for options the command does not know.
    bool parse(QCommandLineParser &parser, const QString &description);
    int exitCode() const { return m_exitCode; }

    // Opens FILE for reading, or standard input when FILE is empty or "-";
    // returns true for standard input. Throws ToolException when it cannot.
    static bool openInput(QFile &input, const QString &file);
    // Bytes of FILE, or of standard input when FILE is empty or "-".
    // Throws ToolException when the file cannot be read.
    static QByteArray readInput(const QString &file);
    // The same, decoded as UTF-8 (invalid sequences become U+FFFD).
    static QString readText(const QString &file);

    // Standard output. A failed write throws ToolException "write error: "
    // and the system's reason, so a full disk is never reported as success.
    static void writeOut(const QString &text);  // UTF-8, no newline added
    static void writeLine(const QString &text); // UTF-8, newline added
    static void writeBytes(const QByteArray &bytes);
    // Flushes and closes standard output, throwing as the writes do. Called
    // once, after the command has written everything.
    static void finishOutput();
    static void writeError(const QString &line); // one line on standard error
    // While set, standard output goes to `sink` instead: the help texts of
    // the commands are read this way for the man page and completions.
    static void captureOutput(QByteArray *sink);

    // Writes BYTES to the file PATH. A regular file or a new path is replaced
    // atomically (temporary file, then rename); anything else, such as a
    // device or a named pipe, is written in place and never replaced by a
    // regular file. Throws ToolException "Could not write PATH: reason".
    static void writeFile(const QString &path, const QByteArray &bytes);
    // writeFile, or standard output when PATH is "-".
    static void writeResult(const QString &path, const QByteArray &bytes);

private:
    QString m_command;
    QStringList m_arguments;
    int m_exitCode = 0;
};

struct CliCommand
{
    QString name;    // first argument, e.g. "json"
    QString summary; // one line for `dexaro-cli --help`
    std::function<int(CliContext &)> run;
};

// Registers a subcommand from a static object in its source file.
struct CliRegistration
{
    explicit CliRegistration(CliCommand command);
};

const QList<CliCommand> &registeredCommands();

} // namespace dexaro::cli
