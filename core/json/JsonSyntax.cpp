/*
 * Splits JSON text into coloured spans in one left-to-right pass, without checking that it is well
 * formed. The character at the cursor selects a branch, which finds the end of the run and moves
 * the cursor past it. Characters that fit no branch are skipped without a token, so half-typed
 * text still gives a list in text order.
 */
#include "core/json/JsonSyntax.h"

namespace dexaro {

QList<qint32> JsonSyntax::tokenize(QStringView text)
{
    QList<qint32> tokens;
    const char16_t *chars = text.utf16();
    const qsizetype size = text.size();
    auto add = [&](qsizetype start, qsizetype end, int kind) {
        tokens.append(qint32(start));
        tokens.append(qint32(end));
        tokens.append(kind);
    };

    qsizetype i = 0;
    while (i < size) {
        const char16_t c = chars[i];
        if (c == u'"') {
            const qsizetype start = i;
            qsizetype end = i + 1;
            while (end < size) {
                const char16_t d = chars[end];
                // Skipping the unit after a backslash keeps an escaped quote from ending the
                // string. When the backslash is the last unit, end lands one past the text, and
                // the clamp after the loop brings it back.
                if (d == u'\\') {
                    end += 2;
                    continue;
                }
                if (d == u'"') {
                    ++end;
                    break;
                }
                // An unclosed string stops at the line break, so the following lines keep their
                // own colours.
                if (d == u'\n')
                    break;
                ++end;
            }
            if (end > size)
                end = size;
            // A string is a key when a colon follows, even across line breaks. The lookahead has
            // its own index, and scanning resumes at end.
            qsizetype look = end;
            while (look < size && (chars[look] == u' ' || chars[look] == u'\t' || chars[look] == u'\r' ||
                                   chars[look] == u'\n'))
                ++look;
            add(start, end, look < size && chars[look] == u':' ? key : string);
            i = end;
        } else if (c == u',' || c == u':' || c == u'[' || c == u']' || c == u'{' || c == u'}') {
            add(i, i + 1, punctuation);
            ++i;
        } else if (c == u'-' || (c >= u'0' && c <= u'9')) {
            const qsizetype start = i++;
            // Takes any run of these characters, valid or not: 1-2 becomes one number token.
            while (i < size) {
                const char16_t d = chars[i];
                if (!((d >= u'0' && d <= u'9') || d == u'+' || d == u'-' || d == u'.' || d == u'e' ||
                      d == u'E'))
                    break;
                ++i;
            }
            add(start, i, number);
        } else if (c == u'/' && i + 1 < size && (chars[i + 1] == u'/' || chars[i + 1] == u'*')) {
            // A comment, coloured like punctuation: to the end of its line or its "*/".
            const qsizetype start = i;
            if (chars[i + 1] == u'/') {
                i += 2;
                while (i < size && chars[i] != u'\n' && chars[i] != u'\r')
                    ++i;
            } else {
                const qsizetype close = text.indexOf(u"*/", i + 2);
                i = close < 0 ? size : close + 2;
            }
            add(start, i, punctuation);
        } else if (c >= u'a' && c <= u'z') {
            const qsizetype start = i++;
            while (i < size && chars[i] >= u'a' && chars[i] <= u'z')
                ++i;
            // The whole run of small letters is compared, so "nullable" gets no token instead of a
            // coloured "null".
            const QStringView word = text.sliced(start, i - start);
            if (word == u"true" || word == u"false" || word == u"null")
                add(start, i, keyword);
        } else {
            ++i;
        }
    }
    return tokens;
}

} // namespace dexaro
