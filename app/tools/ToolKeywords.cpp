/*
 * Turns a tool into its extra search words with one switch over the enum. Each case holds its
 * words as a single space-separated literal, which is split into a new list on every call, so
 * calls share no state.
 */
#include "app/tools/Tool.h"

namespace dexaro::tools {

// Words people type when looking for a tool that are not already in its
// title or description.
QStringList keywords(Tool tool)
{
    // Splits at every single space and keeps empty parts, so a doubled or trailing space in a
    // literal would add an empty keyword. The literals are read as Latin-1, so keep them to ASCII:
    // a UTF-8 accented letter would come out as two wrong characters.
    const auto words = [](const char *list) { return QString::fromLatin1(list).split(u' '); };
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // out a new tool that has no words here.
    switch (tool) {
    case Tool::jsonViewer:
        return words("json tree explorer browse inspect");
    case Tool::jsonFormatter:
        return words("json beautify prettify pretty print minify indent");
    case Tool::jsonValidator:
        return words("json lint check syntax error");
    case Tool::jsonDiff:
        return words("json compare difference");
    case Tool::wordCounter:
        return words("count characters lines words statistics length");
    case Tool::uuid:
        return words("guid uuid v4 v7 random id identifier");
    case Tool::regex:
        return words("regexp regular expression pattern match");
    case Tool::timestamp:
        // A phrase does not survive the split: "iso 8601" becomes the two entries "iso" and
        // "8601".
        return words("epoch unix time date iso 8601 convert");
    case Tool::cron:
        return words("crontab schedule job");
    case Tool::password:
        return words("password passphrase secret random generate");
    case Tool::markdown:
        return words("md markdown preview render html gfm");
    case Tool::lorem:
        return words("lorem ipsum placeholder dummy text filler");
    case Tool::jsonEscape:
        return words("json escape unescape string quote");
    case Tool::jsonToXlsx:
        return words("excel spreadsheet xlsx csv table export");
    case Tool::hash:
        return words("md5 sha1 sha256 sha512 sha3 blake2 hmac checksum digest");
    case Tool::base64:
        return words("base64 encode decode");
    case Tool::url:
        return words("url percent encode decode query uri");
    case Tool::jwt:
        // Repeats are kept: this gives seven entries, with "token" in second and fifth place.
        return words("jwt token json web token decode bearer");
    case Tool::charInspector:
        return words("unicode character invisible zero width encoding charset bom");
    case Tool::sql:
        return words("sql query format beautify database");
    case Tool::imageConverter:
        return words("png jpeg jpg webp gif bmp tiff convert image");
    case Tool::base64ToImage:
        return words("base64 image decode data uri");
    case Tool::imageToBase64:
        return words("image base64 encode data uri");
    case Tool::qr:
        return words("qr code barcode generate");
    case Tool::textCompare:
        return words("diff compare text difference merge patch");
    case Tool::jsonYaml:
        return words("yaml yml json convert");
    case Tool::xml:
        return words("xml xsd format minify validate beautify");
    case Tool::caseConverter:
        return words("case camel snake kebab pascal upper lower title");
    case Tool::numberBase:
        return words("binary octal decimal hexadecimal hex radix base convert");
    case Tool::htmlEntities:
        return words("html entities entity escape unescape encode decode");
    case Tool::gzip:
        return words("gzip zlib deflate compress decompress inflate zip");
    }
    // Every enumerator returns above, so only a value cast from an out-of-range number gets here,
    // and it yields an empty list.
    return {};
}

} // namespace dexaro::tools
