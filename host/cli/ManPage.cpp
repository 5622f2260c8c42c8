/*
 * Builds the whole manual page as one string of roff source, section by section in reading order.
 * The fixed sections are literals that already carry their escapes, while names, summaries, help
 * texts and examples from the catalog go through roff() first. The catalog is walked twice, once
 * for the short list and once for the details, so both follow its order.
 */
#include "host/cli/ManPage.h"

#include <QDate>

namespace dexaro::cli {

namespace {

// Text safe in roff: backslashes and hyphens escaped (so options copy as
// ASCII), and no line starting with a control character.
QString roff(const QString &text)
{
    QString out;
    out.reserve(text.size() + 16);
    for (const QChar c : text) {
        // Each character is looked at once, so a backslash added here is not escaped again: -h
        // becomes \-h and a\b becomes a\eb.
        if (c == u'\\')
            out += QStringLiteral("\\e");
        else if (c == u'-')
            out += QStringLiteral("\\-");
        else
            out += c;
    }
    // Runs after the escaping, because the \& put in front must keep its backslash. A help line
    // starting with .fi becomes \&.fi and is printed instead of ending the no-fill block.
    QStringList lines = out.split(u'\n');
    for (QString &line : lines)
        if (line.startsWith(u'.') || line.startsWith(u'\''))
            line.prepend(QStringLiteral("\\&"));
    return lines.join(u'\n');
}

} // namespace

QString manPage(const QList<CommandInfo> &catalog)
{
    QString page;
    page += QStringLiteral(".TH DEXARO\\-CLI 1 \"\" \"dexaro-cli %1\" \"User Commands\"\n")
                .arg(QStringLiteral(DEXARO_VERSION));
    page += QStringLiteral(".SH NAME\ndexaro\\-cli \\- developer tools of Dexaro on the command line\n");
    page += QStringLiteral(
        ".SH SYNOPSIS\n.B dexaro\\-cli\n.I TOOL\n.RI [ ACTION ]\n.RI [ OPTIONS ]\n.RI [ FILE ]\n"
        ".br\n.B dexaro\\-cli\n.RB [ \\-\\-help | \\-\\-version | \\-\\-man ]\n"
        ".br\n.B dexaro\\-cli \\-\\-completion\n.RB { bash | zsh | fish }\n");
    page += QStringLiteral(
        ".SH DESCRIPTION\n"
        "Runs one tool of the Dexaro desktop toolbox without its window. Input is read from FILE, or from "
        "standard input when FILE is absent or \\-; the result goes to standard output. Put \\-\\- before an "
        "argument that starts with \\-. Nothing is sent over a network.\n");
    page += QStringLiteral(".SH TOOLS\n");
    // Both texts go into one arg() call, so a %1 inside a name is not taken for a place marker.
    for (const CommandInfo &command : catalog)
        page += QStringLiteral(".TP 12\n.B %1\n%2\n")
                    .arg(roff(command.name), roff(withoutFinalStop(command.summary)));
    page += QStringLiteral(
        ".SH OPTIONS\n.TP\n.BR \\-h \", \" \\-\\-help\nList the tools; after a tool, its options and "
        "examples.\n"
        ".TP\n.B \\-\\-version\nPrint the version.\n"
        ".TP\n.B \\-\\-man\nPrint this manual page.\n"
        ".TP\n.BI \\-\\-completion \" SHELL\"\nPrint the completion script for bash, zsh or fish.\n");
    page += QStringLiteral(".SH \"TOOLS IN DETAIL\"\n");
    for (const CommandInfo &command : catalog) {
        page += QStringLiteral(".SS %1\n").arg(roff(command.name));
        // .nf keeps the line breaks of the help text; a final one left untrimmed would add an
        // empty line before .fi.
        page += QStringLiteral(".nf\n%1\n.fi\n").arg(roff(command.help.trimmed()));
        if (!command.examples.isEmpty()) {
            page += QStringLiteral(".PP\nExamples:\n.RS\n.nf\n");
            // The line break after each example lets the closing .fi start a line, the only place
            // where roff reads a request.
            for (const QString &example : command.examples)
                page += roff(example) + u'\n';
            page += QStringLiteral(".fi\n.RE\n");
        }
    }
    page += QStringLiteral(
        ".SH \"EXIT STATUS\"\n"
        ".TP\n.B 0\nSuccess.\n"
        ".TP\n.B 1\nThe input could not be used (one line on standard error says why), a write failed, or, "
        "for comparisons and checks, a difference was found.\n"
        ".TP\n.B 2\nThe command line could not be used, such as an unknown option.\n");
    page += QStringLiteral(
        ".SH \"SEE ALSO\"\nThe window: \\fBdexaro\\fR [\\fITOOL\\fR] [\\fIFILE\\fR] opens a tool "
        "with a file loaded; \\fBdexaro \\-\\-help\\fR lists the tools.\n");
    return page;
}

} // namespace dexaro::cli
