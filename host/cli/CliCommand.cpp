#include "host/cli/CliCommand.h"

#include "core/errors/ToolException.h"
#include "core/io/Utf8Reader.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

namespace dexaro::cli {
namespace {

QList<CliCommand> &commandList()
{
    static QList<CliCommand> commands;
    return commands;
}

void writeRaw(FILE *stream, const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
}

} // namespace

CliContext::CliContext(QString command, QStringList arguments)
    : m_command(std::move(command))
    , m_arguments(std::move(arguments))
{}

bool CliContext::parse(QCommandLineParser &parser, const QString &description)
{
    parser.setApplicationDescription(description);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help."));
    parser.addOption(help);
    QStringList withProgram = m_arguments;
    withProgram.prepend(QStringLiteral("dexaro-cli ") + m_command);
    if (!parser.parse(withProgram)) {
        writeError(parser.errorText());
        m_exitCode = 1;
        return false;
    }
    if (parser.isSet(help)) {
        // Qt names the program by its full path; show the command as typed.
        QString help = parser.helpText();
        const QString program = QCoreApplication::arguments().value(0);
        if (!program.isEmpty() && help.startsWith(QStringLiteral("Usage: ") + program))
            help.replace(7, program.size(), QStringLiteral("dexaro-cli ") + m_command);
        writeOut(help);
        m_exitCode = 0;
        return false;
    }
    return true;
}

bool CliContext::openInput(QFile &input, const QString &file)
{
    const bool standardInput = file.isEmpty() || file == QLatin1String("-");
    const bool opened = standardInput ? input.open(stdin, QIODevice::ReadOnly)
                                      : (input.setFileName(file), input.open(QIODevice::ReadOnly));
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
    writeRaw(stdout, text.toUtf8());
}

void CliContext::writeLine(const QString &text)
{
    writeRaw(stdout, text.toUtf8() + '\n');
}

void CliContext::writeBytes(const QByteArray &bytes)
{
    writeRaw(stdout, bytes);
}

void CliContext::writeError(const QString &line)
{
    writeRaw(stderr, line.toUtf8() + '\n');
    std::fflush(stderr);
}

CliRegistration::CliRegistration(CliCommand command)
{
    commandList().append(std::move(command));
}

const QList<CliCommand> &registeredCommands()
{
    return commandList();
}

} // namespace dexaro::cli
