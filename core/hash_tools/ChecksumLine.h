#pragma once

#include "core/hash_tools/HashAlgorithm.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace dexaro {

// One line of a checksum list in the formats the coreutils *sum tools write
// and read with -c:
//   "<hex>  <name>"        text mode
//   "<hex> *<name>"        binary mode
//   "<TAG> (<name>) = <hex>"  BSD style, written by --tag
// A line that starts with a backslash has its name escaped ("\\\\" for a
// backslash, "\\n" for a line break, "\\r" for a carriage return).
struct ChecksumLine
{
    QString hex;     // lower-case
    QByteArray name; // the file name's bytes, unescaped
    bool binary = false;
    std::optional<HashAlgorithm> algorithm; // named by a BSD tag only

    // Nothing when the line is not in one of the formats (a damaged line).
    // Comment lines ("#...") and empty lines are not checksum lines either:
    // see isIgnorable().
    static std::optional<ChecksumLine> parse(QByteArrayView line);
    static bool isIgnorable(QByteArrayView line);

    // The line sha256sum would write for a file (no line break).
    static QByteArray format(const QString &hex, const QByteArray &name, bool binary = false);
    // The line sha256sum --tag would write.
    static QByteArray formatTagged(const HashAlgorithm &algorithm, const QString &hex,
                                   const QByteArray &name);
};

// A checksum as published beside a download: bare hexadecimal (either case,
// surrounding white space ignored) or one checksum line as above.
struct PublishedChecksum
{
    QString hex; // lower-case
    std::optional<HashAlgorithm> algorithm;

    static std::optional<PublishedChecksum> parse(const QString &text);
};

} // namespace dexaro
