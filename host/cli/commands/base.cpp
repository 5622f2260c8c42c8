// dexaro-cli base [--from N] [--to M] [--group] [VALUE...]
#include "host/cli/CliCommand.h"

#include "core/number_base/NumberBase.h"

#include <QCommandLineParser>

namespace dexaro::cli {
namespace {

// The fallback is returned without a range check, and only when the option is absent; an option
// given with empty or overflowing text fails toInt and is refused. The check uses NumberBase's
// limits while the message spells out 2 to 36, so the two have to change together.
int baseOption(const QCommandLineParser &parser, const QCommandLineOption &option, int fallback)
{
    if (!parser.isSet(option))
        return fallback;
    bool ok = false;
    const int base = parser.value(option).toInt(&ok);
    if (!ok || base < NumberBase::minimumBase || base > NumberBase::maximumBase)
        throw UsageError(QStringLiteral("--%1 takes a base from 2 to 36, not \"%2\".")
                             .arg(option.names().constFirst(), parser.value(option)));
    return base;
}

// Prints texts that NumberBase::convert has already made. A width the value does not fit still
// gets its line, with the message that came with it in place of the pattern.
void writeAll(const BaseConversion &conversion)
{
    CliContext::writeLine(QStringLiteral("binary: ") + conversion.binary);
    CliContext::writeLine(QStringLiteral("octal: ") + conversion.octal);
    CliContext::writeLine(QStringLiteral("decimal: ") + conversion.decimal);
    CliContext::writeLine(QStringLiteral("hexadecimal: ") + conversion.hexadecimal);
    for (const TwosComplement &view : conversion.widths) {
        const QString label = QStringLiteral("%1-bit: ").arg(view.bits);
        if (view.fits)
            CliContext::writeLine(label + QStringLiteral("%1 (signed %2, unsigned %3)")
                                              .arg(view.hexadecimal, view.asSigned, view.asUnsigned));
        else
            CliContext::writeLine(label + view.message);
    }
}

int run(CliContext &context)
{
    QCommandLineParser parser;
    const QCommandLineOption from(
        QStringLiteral("from"), QStringLiteral("Base of VALUE, 2 to 36 (default 10)."), QStringLiteral("N"));
    const QCommandLineOption to(QStringLiteral("to"),
                                QStringLiteral("Write VALUE in this base only, 2 to 36. Without it, VALUE is "
                                               "written in bases 2, 8, 10 and 16 with its two's-complement "
                                               "patterns."),
                                QStringLiteral("M"));
    const QCommandLineOption group(QStringLiteral("group"), QStringLiteral("Group the digits with spaces."));
    parser.addOptions({from, to, group});
    parser.addPositionalArgument(
        QStringLiteral("VALUE"),
        QStringLiteral("The integer, of any size (standard input if absent). A sign, "
                       "a 0x, 0b or 0o prefix and _ or spaces between digits are "
                       "accepted; put -- before a negative value."),
        QStringLiteral("[VALUE...]"));
    if (!context.parse(parser, QStringLiteral("Converts an integer of any size between bases 2 to 36.")))
        return context.exitCode();

    // Checked before the value is read, so a bad --from is reported without waiting for standard
    // input.
    const int fromBase = baseOption(parser, from, 10);
    const bool grouped = parser.isSet(group);
    const QStringList positional = parser.positionalArguments();
    // Separate words are joined again, so 1111 0000 typed without quotes is one value. Input from
    // a stream is trimmed, since it usually ends in a line break that is no part of the number.
    const QString value =
        positional.isEmpty() ? CliContext::readText(QString()).trimmed() : positional.join(u' ');
    if (parser.isSet(to)) {
        // The 16 is not used here: the option is known to be set, so baseOption returns its value
        // or throws.
        const int toBase = baseOption(parser, to, 16);
        CliContext::writeLine(NumberBase::format(NumberBase::parse(value, fromBase), toBase, grouped));
        return 0;
    }
    writeAll(NumberBase::convert(value, fromBase, 16, grouped));
    return 0;
}

// run has internal linkage and nothing else here refers to it, so this object is the only way to
// reach the command.
const CliRegistration registration({QStringLiteral("base"),
                                    QStringLiteral("Convert integers of any size between bases 2 to 36."),
                                    run});

} // namespace
} // namespace dexaro::cli
