/*
 * Keeps the list of registered commands and the argument, input and output handling they share. A
 * command's context parses its arguments, reads a file or standard input, and writes results to
 * standard output or a file. Standard output goes through one function that can be diverted to a
 * buffer in memory. finishOutput() closes the real stream, so it must come after the last write.
 * Bad arguments throw a usage error, while failed opens and output writes throw a tool error.
 */
#include "host/cli/CliCommand.h"

#include "core/errors/ToolException.h"
#include "core/io/Utf8Reader.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace dexaro::cli {
namespace {

// Created on first use, so a registration that runs during static initialisation finds the list
// ready, whatever the order of the source files.
QList<CliCommand> &commandList()
{
    static QList<CliCommand> commands;
    return commands;
}

[[noreturn]] void throwWriteError(int error)
{
    throw ToolException(QStringLiteral("write error: ") + QString::fromLocal8Bit(std::strerror(error)));
}

// Where output goes instead of stdout, or null for stdout itself. Not owned.
QByteArray *captured = nullptr;

void writeOutput(const QByteArray &bytes)
{
    if (captured) {
        captured->append(bytes);
        return;
    }
    // Cleared first so that an old error is not reported for this write; EIO stands in when the
    // failed call set none.
    errno = 0;
    if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) != size_t(bytes.size()))
        throwWriteError(errno ? errno : EIO);
}

// Devices, pipes and sockets are written in place: renaming a temporary
// file over them would replace them with a regular file.
bool replaceAtomically(const QString &path)
{
    // The overload with an error code does not throw. If the status cannot be read, the type is
    // neither of the two below, and the file is opened directly, which reports the reason.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path.toStdString(), error);
    return status.type() == std::filesystem::file_type::not_found ||
           status.type() == std::filesystem::file_type::regular;
}

// Fills lines greedily: at width 79, a line of 75 characters takes a word of 3 but not one of 4.
// Longer words stay whole, runs of spaces become one, and existing line breaks are kept.
QString wrapped(const QString &paragraph, int width)
{
    QString out;
    for (const QString &line : paragraph.split(QLatin1Char('\n'))) {
        QString current;
        for (const QString &word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (!current.isEmpty() && current.size() + 1 + word.size() > width) {
                out += current + QLatin1Char('\n');
                current.clear();
            }
            current += (current.isEmpty() ? QString() : QStringLiteral(" ")) + word;
        }
        out += current + QLatin1Char('\n');
    }
    return out;
}

// Qt's help: "Usage: ...", the description, then "Options:" and
// "Arguments:" sections separated by blank lines.
QString inHouseLayout(const QString &qtHelp)
{
    const qsizetype usageEnd = qtHelp.indexOf(QLatin1Char('\n'));
    const qsizetype sectionsStart = qtHelp.indexOf(QLatin1String("\n\n"), usageEnd);
    // Text without the expected layout is passed on unchanged.
    if (usageEnd < 0 || sectionsStart < 0)
        return qtHelp;
    const QString description = qtHelp.mid(usageEnd + 1, sectionsStart - usageEnd - 1);
    QStringList sections = qtHelp.mid(sectionsStart + 2).split(QLatin1String("\n\n"), Qt::SkipEmptyParts);
    // helpText() ends each section with a line break, so the one already there is dropped.
    for (QString &section : sections)
        if (section.endsWith(QLatin1Char('\n')))
            section.chop(1);
    return helpText(qtHelp.left(usageEnd), description, sections);
}

} // namespace

QString helpText(const QString &usage, const QString &description, const QStringList &sections)
{
    QString text = usage + QLatin1Char('\n');
    if (!description.trimmed().isEmpty())
        text += QLatin1Char('\n') + wrapped(description.trimmed(), 79);
    for (const QString &section : sections)
        text += QLatin1Char('\n') + section + QLatin1Char('\n');
    return text;
}

CliContext::CliContext(QString command, QStringList arguments)
    : m_command(std::move(command))
    , m_arguments(std::move(arguments))
{}

// Returns false when help was asked for and printed: the caller should then stop, with the exit
// code already set to 0.
bool CliContext::parse(QCommandLineParser &parser, const QString &description)
{
    parser.setApplicationDescription(description);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help."));
    parser.addOption(help);
    QStringList withProgram = m_arguments;
    // The parser takes the first entry for the program name and skips it.
    withProgram.prepend(QStringLiteral("dexaro-cli ") + m_command);
    if (!parser.parse(withProgram)) {
        // An argument such as "-1 * * * *" is no option at all: say how to pass it.
        for (const QString &argument : std::as_const(m_arguments)) {
            // What follows -- is positional, so it cannot be the cause of the error.
            if (argument == QLatin1String("--"))
                break;
            if (argument.startsWith(QLatin1Char('-')) && argument.contains(QLatin1Char(' ')))
                throw UsageError(QStringLiteral("\"%1\" is not an option; put -- before an argument that "
                                                "starts with -.")
                                     .arg(argument));
        }
        throw UsageError(parser.errorText() + QStringLiteral(" Run dexaro-cli %1 --help.").arg(m_command));
    }
    if (parser.isSet(help)) {
        // Qt names the program by its full path; show the command as typed.
        QString help = parser.helpText();
        const QString program = QCoreApplication::arguments().value(0);
        // 7 is the length of "Usage: ", so only the program path after it is replaced.
        if (!program.isEmpty() && help.startsWith(QStringLiteral("Usage: ") + program))
            help.replace(7, program.size(), QStringLiteral("dexaro-cli ") + m_command);
        writeOut(inHouseLayout(help));
        m_exitCode = 0;
        return false;
    }
    return true;
}

// An empty name or "-" means standard input, and the result says whether that was used.
bool CliContext::openInput(QFile &input, const QString &file)
{
    const bool standardInput = file.isEmpty() || file == QLatin1String("-");
    const bool opened = standardInput ? input.open(stdin, QIODevice::ReadOnly)
                                      : (input.setFileName(file), input.open(QIODevice::ReadOnly));
    // Both values go into one arg() call, so a "%2" in a file name is not taken for a placeholder.
    if (!opened)
        throw ToolException(QStringLiteral("Could not read %1: %2").arg(file, input.errorString()));
    return standardInput;
}

QByteArray CliContext::readInput(const QString &file)
{
    QFile input;
    openInput(input, file);
    return input.readAll();
}

QString CliContext::readText(const QString &file)
{
    QFile input;
    const bool standardInput = openInput(input, file);
    // The file's size sizes the text up front; standard input's is unknown.
    return readUtf8(input, standardInput ? 0 : input.size());
}

void CliContext::writeOut(const QString &text)
{
    writeOutput(text.toUtf8());
}

void CliContext::writeLine(const QString &text)
{
    writeOutput(text.toUtf8() + '\n');
}

void CliContext::writeBytes(const QByteArray &bytes)
{
    writeOutput(bytes);
}

void CliContext::finishOutput()
{
    // Buffered bytes may only fail now; closing reports what the flush could not.
    errno = 0;
    // Read before the flush, so that a write that failed earlier is reported even if the flush
    // succeeds.
    const bool failedBefore = std::ferror(stdout) != 0;
    if (std::fflush(stdout) != 0 || failedBefore) {
        // Saved before closing, which may change errno.
        const int error = errno ? errno : EIO;
        std::fclose(stdout);
        throwWriteError(error);
    }
    if (std::fclose(stdout) != 0)
        throwWriteError(errno ? errno : EIO);
}

// Goes to stderr even while output is captured.
void CliContext::writeError(const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr); // nowhere left to report a failure
    std::fflush(stderr);
}

// Pass null to return to stdout. The buffer must outlive the capture.
void CliContext::captureOutput(QByteArray *sink)
{
    captured = sink;
}

void CliContext::writeFile(const QString &path, const QByteArray &bytes)
{
    auto fail = [&path](const QString &reason) {
        throw ToolException(QStringLiteral("Could not write %1: %2").arg(path, reason));
    };
    if (replaceAtomically(path)) {
        QSaveFile file(path);
        // The order matters: commit() puts the new file in place only after all bytes were
        // written, so a failure before it leaves the old file as it was.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            fail(file.errorString());
        return;
    }
    QFile file(path);
    // Unbuffered, so a failed write shows in the result of write() and not only at close(), which
    // is not checked.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(bytes) != bytes.size())
        fail(file.errorString());
    file.close();
}

void CliContext::writeResult(const QString &path, const QByteArray &bytes)
{
    if (path == QLatin1String("-"))
        writeBytes(bytes);
    else
        writeFile(path, bytes);
}

// Commands are listed in the order in which they register.
CliRegistration::CliRegistration(CliCommand command)
{
    commandList().append(std::move(command));
}

const QList<CliCommand> &registeredCommands()
{
    return commandList();
}

} // namespace dexaro::cli
