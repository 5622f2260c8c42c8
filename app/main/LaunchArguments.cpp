/*
 * Turns command-line words into a tool, a file and a list of problems, or into the text for help
 * and version. Tool names are compared in a folded form, so their different spellings meet in one
 * lookup. parseLaunchArguments first separates options from positional words, then reads those
 * words as a tool and a file. If no tool was named, the file's extension picks one.
 */
#include "app/main/LaunchArguments.h"

#include <QFileInfo>

namespace dexaro {

namespace {

// Reduces the spellings of a name to one form: "jsonFormatter", "json-formatter" and
// "JSON_Formatter" all become "jsonformatter".
QString folded(const QString &name)
{
    QString out;
    out.reserve(name.size());
    for (const QChar c : name)
        if (c != u'-' && c != u'_')
            out += c.toLower();
    return out;
}

QString unknownTool(const QString &name)
{
    return QStringLiteral("There is no tool called “%1”; dexaro --help lists the tools.").arg(name);
}

// A word that is no tool name is taken for a file when it looks like a path.
bool looksLikePath(const QString &argument)
{
    // A bare word such as "report" counts as a path only if a file of that name exists;
    // "report.txt" or "./report" counts either way, so a missing file is still passed on as a
    // file.
    return argument.contains(u'/') || argument.contains(u'.') || QFileInfo::exists(argument);
}

} // namespace

std::optional<Tool> toolFromArgument(const QString &argument)
{
    const QString wanted = folded(argument);
    // A word made only of hyphens and underscores folds to nothing and names no tool.
    if (wanted.isEmpty())
        return std::nullopt;
    for (const Tool tool : tools::all())
        if (folded(tools::name(tool)) == wanted)
            return tool;
    return std::nullopt;
}

// Adds only hyphens and lower case, both of which folded() evens out, so each name printed by
// --help is accepted again by toolFromArgument.
QString kebabName(Tool tool)
{
    const QString name = tools::name(tool);
    QString out;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        // A capital starts a word; digits stay with theirs ("base64-to-image").
        if (c.isUpper() && i > 0)
            out += u'-';
        out += c.toLower();
    }
    return out;
}

Tool toolForFile(const QString &path)
{
    // Only the part after the last dot counts, in any case: "data.backup.JSON" gives "json" and
    // opens the JSON viewer.
    const QString suffix = QFileInfo(path).suffix().toLower();
    static const QList<QPair<QStringList, Tool>> bySuffix = {
        {{QStringLiteral("json"), QStringLiteral("geojson"), QStringLiteral("jsonl")}, Tool::jsonViewer},
        {{QStringLiteral("md"), QStringLiteral("markdown")}, Tool::markdown},
        {{QStringLiteral("sql")}, Tool::sql},
        {{QStringLiteral("yaml"), QStringLiteral("yml")}, Tool::jsonYaml},
        {{QStringLiteral("xml"), QStringLiteral("svg"), QStringLiteral("xsd"), QStringLiteral("xsl")},
         Tool::xml},
        {{QStringLiteral("jwt")}, Tool::jwt},
        {{QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("gif"),
          QStringLiteral("bmp"), QStringLiteral("tif"), QStringLiteral("tiff"), QStringLiteral("webp"),
          QStringLiteral("ico"), QStringLiteral("tga"), QStringLiteral("psd")},
         Tool::imageConverter},
    };
    for (const auto &[suffixes, tool] : bySuffix)
        if (suffixes.contains(suffix))
            return tool;
    // Any other file: what is in it, character by character.
    return Tool::charInspector;
}

// The first matching argument decides, so "--version --help" prints the version. Words after "--"
// are left alone, as they may be file names.
std::optional<QString> launchInformation(const QStringList &arguments)
{
    for (const QString &argument : arguments) {
        if (argument == QLatin1String("--"))
            break;
        if (argument == QLatin1String("--version"))
            return QStringLiteral("dexaro %1\n").arg(QStringLiteral(DEXARO_VERSION));
        if (argument != QLatin1String("--help") && argument != QLatin1String("-h"))
            continue;
        QString text = QStringLiteral(
            "Usage: dexaro [TOOL | --tool TOOL] [FILE]\n\n"
            "Opens Dexaro at TOOL and loads FILE into the tool's input. A FILE without a TOOL\n"
            "opens in the tool its extension suggests (JSON, Markdown, SQL, YAML, XML, images),\n"
            "any other file in the Character Inspector.\n\nTools:\n");
        // The negative width pads the name on the right to 20 characters, which lines up the
        // titles in a column.
        for (const Tool tool : tools::all())
            text += QStringLiteral("  %1%2\n").arg(kebabName(tool), -20).arg(tools::title(tool));
        text += QStringLiteral(
            "\nThe registry names (jsonFormatter) work as well. The command-line tools are in\n"
            "dexaro-cli; see dexaro-cli --help.\n");
        return text;
    }
    return std::nullopt;
}

LaunchRequest parseLaunchArguments(const QStringList &arguments)
{
    LaunchRequest request;
    QStringList positional;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        // A lone "-" is positional, and after "--" so is every word, even one that starts with a
        // hyphen.
        if (optionsEnded || !argument.startsWith(u'-') || argument == QLatin1String("-")) {
            positional += argument;
        } else if (argument == QLatin1String("--")) {
            optionsEnded = true;
        } else if (argument == QLatin1String("--tool") || argument.startsWith(QLatin1String("--tool="))) {
            QString name;
            // The prefix "--tool=" is seven characters long, so "--tool=jwt" leaves "jwt". The
            // two-word form takes the next argument and moves i past it, so that it is not read
            // again as a positional word.
            if (argument.startsWith(QLatin1String("--tool=")))
                name = argument.mid(7);
            else if (i + 1 < arguments.size())
                name = arguments[++i];
            else {
                request.problems += QStringLiteral("--tool needs a tool name, such as --tool jwt.");
                continue;
            }
            // An unknown name leaves an earlier valid --tool in force; of several valid ones the
            // last wins.
            if (const std::optional<Tool> tool = toolFromArgument(name))
                request.tool = tool;
            else
                request.problems += unknownTool(name);
        } else {
            request.problems += QStringLiteral("Unknown option “%1”.").arg(argument);
        }
    }

    // [TOOL] [FILE], unless --tool named the tool already.
    if (!request.tool && !positional.isEmpty()) {
        const QString first = positional.constFirst();
        // A tool name goes before a file of the same name: "jwt" opens the tool, "./jwt" the file.
        if (const std::optional<Tool> tool = toolFromArgument(first)) {
            request.tool = tool;
            positional.removeFirst();
        } else if (!looksLikePath(first)) {
            // The unusable word is dropped so that the next one can still be the file: "foo
            // a.json" reports foo and opens a.json in the JSON viewer.
            request.problems += unknownTool(first);
            positional.removeFirst();
        }
    }
    if (!positional.isEmpty()) {
        request.file = positional.takeFirst();
        if (!request.tool)
            request.tool = toolForFile(request.file);
    }
    if (!positional.isEmpty())
        request.problems +=
            QStringLiteral("Only one file can be opened; ignored: %1.").arg(positional.join(u' '));
    return request;
}

} // namespace dexaro
