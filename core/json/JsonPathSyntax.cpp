/*
 * Turns a position, given as child indices from the root, into path text for one of several
 * languages. The position is first resolved against the tree into steps, each a member name or an
 * array index, and a bad position is rejected there, before any text is built. A loop for the
 * chosen language then joins the steps, with helpers that decide whether a name can stand bare and
 * escape it where it cannot.
 */
#include "core/json/JsonPathSyntax.h"

#include <stdexcept>

namespace dexaro {

namespace {

// One step of a path: a member name, or an array index when `key` is null.
struct Step
{
    // A view into the document, so a step must not outlive the tree it came from.
    QStringView key;
    // The field to test, rather than an empty key: "" is a legal member name and must not be taken
    // for an index.
    bool isIndex;
    int index;
};

QList<Step> stepsOf(const JsonValue &root, const QList<int> &position)
{
    QList<Step> steps;
    const JsonValue *node = &root;
    for (int index : position) {
        // Checked before the entry is read, as the subscript below relies on it. An empty position
        // skips the loop and gives no steps, which stands for the root.
        if (index < 0 || index >= node->childCount())
            throw std::out_of_range("The path leaves the document");
        if (const JsonObject *object = node->asObject()) {
            const JsonMember &member = object->entries()[size_t(index)];
            // Duplicated members have separate indices but the same name: in {"a":1,"a":2} both 0
            // and 1 give the step a.
            steps.append({member.key, false, index});
            node = member.value;
        } else {
            steps.append({QStringView(), true, index});
            node = &node->child(index);
        }
    }
    return steps;
}

void appendHex4(QString &out, char16_t unit)
{
    static constexpr char16_t hex[] = u"0123456789abcdef";
    out += QLatin1String("\\u");
    for (int shift = 12; shift >= 0; shift -= 4)
        out += QChar(hex[(unit >> shift) & 0xF]);
}

// Looks only at the neighbour that could complete the pair: the next unit for a high surrogate,
// the previous one for a low surrogate. At the edge of the text, where that neighbour is absent,
// the unit counts as lone.
bool isLoneSurrogate(QStringView text, qsizetype i)
{
    const char16_t unit = text.utf16()[i];
    if (QChar::isHighSurrogate(unit))
        return i + 1 >= text.size() || !QChar::isLowSurrogate(text.utf16()[i + 1]);
    if (QChar::isLowSurrogate(unit))
        return i == 0 || !QChar::isHighSurrogate(text.utf16()[i - 1]);
    return false;
}

// A quoted literal in the usual C-family escapes; `quote` is ' or ".
// Controls, line and paragraph separators and lone surrogates are written as
// \uXXXX, which JavaScript, Python and jq all read back to the same unit
// (a lone surrogate is not expressible in a normalized JSONPath; it is
// written the same way).
QString quoted(QStringView text, char16_t quote, bool jsonPathNormal = false)
{
    QString out;
    out.reserve(text.size() + 2);
    out += QChar(quote);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.utf16()[i];
        // Inside this switch, continue moves the enclosing loop on, so units with a short escape
        // skip the tests below.
        switch (c) {
        case u'\b':
            out += QLatin1String("\\b");
            continue;
        case u'\f':
            out += QLatin1String("\\f");
            continue;
        case u'\n':
            out += QLatin1String("\\n");
            continue;
        case u'\r':
            out += QLatin1String("\\r");
            continue;
        case u'\t':
            out += QLatin1String("\\t");
            continue;
        case u'\\':
            out += QLatin1String("\\\\");
            continue;
        default:
            break;
        }
        // Only the quote in use gets a backslash: it's becomes 'it\'s' but stays "it's" in double
        // quotes. With jsonPathNormal set, 0x7F and the two separators are copied raw, because the
        // normalized form has exactly one spelling per name and does not escape them.
        if (c == quote) {
            out += QLatin1Char('\\');
            out += QChar(c);
        } else if (c < 0x20 || isLoneSurrogate(text, i) ||
                   (!jsonPathNormal && (c == 0x7F || c == 0x2028 || c == 0x2029))) {
            appendHex4(out, c);
        } else {
            out += QChar(c);
        }
    }
    out += QChar(quote);
    return out;
}

// Whether a name may follow a dot without quotes. Digits are accepted except in first place, so
// item1 passes and 1st does not; letters outside ASCII are refused, which makes the callers quote
// such names. An empty name fails too.
bool isAsciiIdentifier(QStringView key, bool allowDollar)
{
    if (key.isEmpty())
        return false;
    for (qsizetype i = 0; i < key.size(); ++i) {
        const char16_t c = key.utf16()[i];
        const bool letter =
            (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || (allowDollar && c == u'$');
        if (!letter && !(i > 0 && c >= u'0' && c <= u'9'))
            return false;
    }
    return true;
}

// Words jq reads as its own syntax, so ".if" would not be a field.
bool isJqKeyword(QStringView key)
{
    static const char16_t *const words[] = {u"and",  u"or",    u"not",   u"if",     u"then",    u"elif",
                                            u"else", u"end",   u"as",    u"def",    u"reduce",  u"foreach",
                                            u"try",  u"catch", u"label", u"import", u"include", u"__loc__"};
    // The comparison is exact, so "If" is still a plain field.
    for (const char16_t *word : words) {
        if (key == QStringView(word))
            return true;
    }
    return false;
}

QString pointerToken(QStringView key)
{
    QString token = key.toString();
    // Tilde first, since the second replacement brings in tildes of its own: the key "~1" must
    // come out as "~01" and the key "/" as "~1", or the two could not be told apart.
    token.replace(QLatin1Char('~'), QLatin1String("~0"));
    token.replace(QLatin1Char('/'), QLatin1String("~1"));
    return token;
}

} // namespace

const QList<PathSyntax> &JsonPathSyntax::all()
{
    static const QList<PathSyntax> syntaxes{PathSyntax::jsonPath, PathSyntax::jsonPointer,
                                            PathSyntax::javaScript, PathSyntax::python, PathSyntax::jq};
    return syntaxes;
}

QString JsonPathSyntax::label(PathSyntax syntax)
{
    switch (syntax) {
    case PathSyntax::jsonPath:
        return QStringLiteral("JSONPath");
    case PathSyntax::jsonPointer:
        return QStringLiteral("JSON Pointer");
    case PathSyntax::javaScript:
        return QStringLiteral("JavaScript");
    case PathSyntax::python:
        return QStringLiteral("Python");
    // jq leaves the switch for the final return, so the function has a result on every path.
    case PathSyntax::jq:
        break;
    }
    return QStringLiteral("jq");
}

QString JsonPathSyntax::write(const JsonValue &root, const QList<int> &position, PathSyntax syntax)
{
    const QList<Step> steps = stepsOf(root, position);
    QString out;
    switch (syntax) {
    case PathSyntax::jsonPath:
        out = QStringLiteral("$");
        for (const Step &step : steps)
            out += QLatin1Char('[') +
                   (step.isIndex ? QString::number(step.index) : quoted(step.key, u'\'', true)) +
                   QLatin1Char(']');
        return out;
    case PathSyntax::jsonPointer:
        // Each step brings its own slash, which keeps the root (empty text) distinct from a member
        // with an empty name ("/").
        for (const Step &step : steps)
            out += QLatin1Char('/') + (step.isIndex ? QString::number(step.index) : pointerToken(step.key));
        return out;
    case PathSyntax::javaScript:
        out = QStringLiteral("data");
        // Reserved words may follow a dot in JavaScript, so only the characters of the name are
        // tested, with $ allowed.
        for (const Step &step : steps) {
            if (step.isIndex)
                out += QLatin1Char('[') + QString::number(step.index) + QLatin1Char(']');
            else if (isAsciiIdentifier(step.key, true))
                out += QLatin1Char('.') + step.key.toString();
            else
                out += QLatin1Char('[') + quoted(step.key, u'"') + QLatin1Char(']');
        }
        return out;
    case PathSyntax::python:
        out = QStringLiteral("data");
        // Names and indices are both subscripts in Python; the quotes alone tell the key "0" from
        // the index 0.
        for (const Step &step : steps)
            out += QLatin1Char('[') + (step.isIndex ? QString::number(step.index) : quoted(step.key, u'"')) +
                   QLatin1Char(']');
        return out;
    case PathSyntax::jq:
        // A jq path has to begin with a dot, so an index in first place is written .[0], while a
        // later one attaches directly, as in .items[0]. Names bring their own dot, quoted or not:
        // the key if becomes ."if".
        for (const Step &step : steps) {
            if (step.isIndex)
                out += (out.isEmpty() ? QStringLiteral(".[") : QStringLiteral("[")) +
                       QString::number(step.index) + QLatin1Char(']');
            else if (isAsciiIdentifier(step.key, false) && !isJqKeyword(step.key))
                out += QLatin1Char('.') + step.key.toString();
            else
                out += QLatin1Char('.') + quoted(step.key, u'"');
        }
        return out.isEmpty() ? QStringLiteral(".") : out;
    }
    return out;
}

} // namespace dexaro
