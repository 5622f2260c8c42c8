// dexaro-cli: the tools of Dexaro on the command line.
//   dexaro-cli TOOL [ACTION] [OPTIONS] [FILE]
// Input comes from FILE or standard input, the result goes to standard output,
// and a failure prints one line on standard error with exit code 1.
#include "host/cli/CliCommand.h"
#include "host/cli/CommandCatalog.h"
#include "host/cli/Completions.h"
#include "host/cli/ManPage.h"

#include "core/errors/ToolException.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>

using namespace dexaro;
using namespace dexaro::cli;

namespace {

QString overview()
{
    QList<CliCommand> commands = registeredCommands();
    std::sort(commands.begin(), commands.end(),
              [](const CliCommand &a, const CliCommand &b) { return a.name < b.name; });
    QString tools = QStringLiteral("Tools:");
    for (const CliCommand &command : commands)
        tools += QStringLiteral("\n  %1%2").arg(command.name, -12).arg(withoutFinalStop(command.summary));
    return helpText(
        QStringLiteral("Usage: dexaro-cli TOOL [ACTION] [options] [FILE]"),
        QStringLiteral("Runs one Dexaro tool. Input is read from FILE or standard input."),
        {tools, QStringLiteral("Options:\n  -h, --help  Show this help.\n  --version   Show the version."),
         QStringLiteral("Run dexaro-cli TOOL --help for the options of a tool.")});
}

// Runs the command named by the first argument and returns its exit code.
int dispatch(QStringList arguments)
{
    if (arguments.isEmpty() || arguments.first() == QLatin1String("--help") ||
        arguments.first() == QLatin1String("-h") || arguments.first() == QLatin1String("help")) {
        CliContext::writeOut(overview());
        return arguments.isEmpty() ? 2 : 0; // nothing to run is a usage error
    }
    if (arguments.first() == QLatin1String("--version")) {
        CliContext::writeLine(QStringLiteral("dexaro-cli " DEXARO_VERSION));
        return 0;
    }

    if (arguments.first() == QLatin1String("--man")) {
        CliContext::writeOut(manPage(commandCatalog()));
        return 0;
    }
    if (arguments.first() == QLatin1String("--completion")) {
        const std::optional<QString> script = completionScript(arguments.value(1), commandCatalog());
        if (!script || arguments.size() != 2)
            throw UsageError(QStringLiteral("Give one shell: --completion bash, zsh or fish."));
        CliContext::writeOut(*script);
        return 0;
    }

    const QString name = arguments.takeFirst();
    for (const CliCommand &command : registeredCommands()) {
        if (command.name == name) {
            CliContext context(name, arguments);
            const int code = command.run(context);
            // A tool's own help ends with examples of it.
            const QStringList examples = examplesFor(name);
            if (arguments.size() == 1 &&
                (arguments.first() == QLatin1String("--help") || arguments.first() == QLatin1String("-h")) &&
                !examples.isEmpty())
                CliContext::writeOut(QStringLiteral("\nExamples:\n  ") +
                                     examples.join(QStringLiteral("\n  ")) + u'\n');
            return code;
        }
    }
    throw UsageError(QStringLiteral("Unknown tool \"%1\". Run dexaro-cli --help for the list.").arg(name));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("dexaro-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(DEXARO_VERSION));

    bool outputClosed = false;
    try {
        const int code = dispatch(QCoreApplication::arguments().mid(1));
        outputClosed = true;
        CliContext::finishOutput();
        return code;
    } catch (...) {
        if (!outputClosed)
            std::fflush(stdout); // what was written before the failure, then the message
        CliContext::writeError(errorMessage(std::current_exception()));
        try {
            throw;
        } catch (const CliFailure &failure) {
            return failure.exitCode();
        } catch (...) {
            return 1;
        }
    }
}
