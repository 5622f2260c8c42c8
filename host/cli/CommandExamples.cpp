// Examples shown by `dexaro-cli TOOL --help` and in the man page. A command
// without an entry simply shows none.
#include "host/cli/CommandCatalog.h"

#include <QHash>

namespace dexaro::cli {

// Supplies the hand-written example command lines, looked up by command name; commandCatalog()
// stores the result in each command's entry. The lookup is exact and case-sensitive, so a key has
// to equal the name under which the command is registered. Nothing ties the texts to the real
// options: when a command or option is renamed, its examples have to be changed here by hand. The
// lines are plain text that this code never runs.
QStringList examplesFor(const QString &command)
{
    // Built on the first call and kept until the program ends. The strings are C++ literals of
    // shell commands, so \\b is shown as \b and \" as a plain quote. The quotes around cron and
    // regex arguments belong to the example: without them the shell would expand * and $2 itself.
    static const QHash<QString, QStringList> examples = {
        {QStringLiteral("base64"),
         {QStringLiteral("echo -n 'hello' | dexaro-cli base64 encode"),
          QStringLiteral("dexaro-cli base64 decode --url-safe token.txt > token.bin")}},
        {QStringLiteral("chars"),
         {QStringLiteral("dexaro-cli chars --filter unusual README.md"),
          QStringLiteral("dexaro-cli chars --summary notes.txt")}},
        {QStringLiteral("count"), {QStringLiteral("dexaro-cli count chapter.md")}},
        {QStringLiteral("cron"),
         {QStringLiteral("dexaro-cli cron \"0 9 * * 1-5\""),
          QStringLiteral("dexaro-cli cron --next 3 --utc \"*/15 * * * *\"")}},
        {QStringLiteral("encoding"), {QStringLiteral("dexaro-cli encoding legacy.txt")}},
        {QStringLiteral("hash"),
         {QStringLiteral("dexaro-cli hash archive.tar.gz"),
          QStringLiteral("echo -n 'abc' | dexaro-cli hash --algorithm sha256")}},
        {QStringLiteral("image"),
         {QStringLiteral("dexaro-cli image convert --to jpeg --quality 85 photo.png photo.jpg"),
          QStringLiteral("dexaro-cli image to-base64 --data-uri logo.png")}},
        {QStringLiteral("json"),
         {QStringLiteral("dexaro-cli json format --indent 4 data.json"),
          QStringLiteral("curl -s https://example.org/api | dexaro-cli json minify"),
          QStringLiteral("dexaro-cli json diff --arrays key --key id old.json new.json")}},
        {QStringLiteral("jwt"), {QStringLiteral("dexaro-cli jwt token.txt")}},
        {QStringLiteral("lorem"), {QStringLiteral("dexaro-cli lorem --unit sentences --count 3")}},
        {QStringLiteral("markdown"), {QStringLiteral("dexaro-cli markdown README.md > README.html")}},
        {QStringLiteral("password"),
         {QStringLiteral("dexaro-cli password --length 24 --count 5"),
          QStringLiteral("dexaro-cli password --no-symbols --exclude-similar --strength")}},
        {QStringLiteral("qr"),
         {QStringLiteral("dexaro-cli qr --level H --scale 8 'https://example.org' -o link.png")}},
        {QStringLiteral("regex"),
         {QStringLiteral("dexaro-cli regex --flags i '\\bcolou?r\\b' essay.txt"),
          QStringLiteral("dexaro-cli regex --replace '$2 $1' '(\\w+) (\\w+)' names.txt")}},
        {QStringLiteral("sql"), {QStringLiteral("dexaro-cli sql format --indent 4 query.sql")}},
        {QStringLiteral("timestamp"),
         {QStringLiteral("dexaro-cli timestamp 1700000000"),
          QStringLiteral("dexaro-cli timestamp --date 2023-11-14T22:13:20Z")}},
        {QStringLiteral("url"),
         {QStringLiteral("echo 'a b&c' | dexaro-cli url encode"),
          QStringLiteral("dexaro-cli url decode --plus query.txt")}},
        {QStringLiteral("uuid"), {QStringLiteral("dexaro-cli uuid --count 5 --upper")}},
        {QStringLiteral("xlsx"), {QStringLiteral("dexaro-cli xlsx users.json -o users.xlsx")}},
    };
    // Returns an empty list for a name that has no entry. Examples come back in the order in which
    // they are written above.
    return examples.value(command);
}

} // namespace dexaro::cli
