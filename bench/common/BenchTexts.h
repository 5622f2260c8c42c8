#pragma once

#include <QString>

// Texts the benchmarks feed to the tools, built the same way everywhere so
// figures of different benchmarks describe the same input.
namespace dexaro::bench {

// `pattern` repeated until the text holds at least `units` code units.
inline QString repeatTo(const QString &pattern, qsizetype units)
{
    QString text;
    text.reserve(units + pattern.size());
    while (text.size() < units)
        text += pattern;
    return text;
}

// `pattern` repeated, then padded with `fill` to exactly `units` code units.
inline QString exactly(const QString &pattern, qsizetype units, QChar fill)
{
    QString text;
    text.reserve(units);
    while (text.size() + pattern.size() <= units)
        text += pattern;
    text += QString(units - text.size(), fill);
    return text;
}

// JSON-like lines of about 77 units: 100 M units make 1.3 M lines.
inline QString sampleText(qsizetype units)
{
    return exactly(QStringLiteral("{\"id\": 12345, \"name\": \"caf\u00E9\", \"tags\": [\"alpha\", \"beta\"], "
                                  "\"v\": 3.14159}\n"),
                   units, u'y');
}

// A minified JSON document on one line.
inline QString minifiedLine(qsizetype units)
{
    return exactly(QStringLiteral("{\"k\":\"v\\u00e9\",\"n\":[1,2,3],\"s\":\"\u4F60\u597D\"},"), units, u'z');
}

} // namespace dexaro::bench
