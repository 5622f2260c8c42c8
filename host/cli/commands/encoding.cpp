// dexaro-cli encoding FILE: guesses the text encoding of a file.
#include "host/cli/CliCommand.h"

#include "core/charset_tools/CharsetTools.h"
#include "core/errors/ToolException.h"

#include <QCommandLineParser>

namespace dexaro::cli {
namespace {

// Reads one input whole, has CharsetTools guess its encoding, and prints the guess, the reason for
// it and the line endings as three labelled lines. The CliRegistration object at the end ties the
// run handler to the command name.
int run(CliContext &context)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("The file to check (- for standard input)."));
    // When parse returns false the command ends here, before the input is opened, with the exit
    // code the context holds.
    if (!context.parse(parser, QStringLiteral("Guesses the text encoding of a file and describes its line "
                                              "endings.")))
        return context.exitCode();
    // The dash for standard input counts as an argument too, so a bare command is refused instead
    // of waiting for input.
    if (parser.positionalArguments().size() != 1)
        throw UsageError(QStringLiteral("Give one file. Run dexaro-cli encoding --help."));

    const EncodingGuess guess =
        CharsetTools::detect(CliContext::readInput(parser.positionalArguments().first()));
    CliContext::writeLine(QStringLiteral("Encoding:      ") + textEncodings::label(guess.encoding));
    CliContext::writeLine(QStringLiteral("Reason:        ") + guess.reason);
    CliContext::writeLine(QStringLiteral("Line endings:  ") + guess.lineEndings);
    return 0;
}

const CliRegistration registration({QStringLiteral("encoding"),
                                    QStringLiteral("Guess the text encoding and line endings of a file."),
                                    run});

} // namespace
} // namespace dexaro::cli
