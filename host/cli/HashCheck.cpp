/*
 * Checks files against a list of checksums, reading the list line by line so that a long one from
 * a pipe need not fit in memory. Each line is skipped, reported as damaged, or hashed and
 * compared. A bad line or unreadable file is counted and the loop goes on; the counters then
 * decide the warnings and the exit code.
 */
#include "host/cli/HashCheck.h"

#include "core/errors/ToolException.h"
#include "core/hash_tools/ChecksumLine.h"
#include "core/hash_tools/FileHasher.h"
#include "host/cli/CliCommand.h"

#include <QFile>

namespace dexaro::cli {
namespace {

// The coreutils tool that writes untagged lines of this length.
std::optional<HashAlgorithm> byLength(qsizetype hexLength)
{
    // Returns the first of these whose digest has this many hex digits: 32 gives MD5 and 64 gives
    // SHA-256. Other lengths give no algorithm.
    for (const QString &name : {u"MD5"_qs, u"SHA-1"_qs, u"SHA-256"_qs, u"SHA-384"_qs, u"SHA-512"_qs}) {
        const auto algorithm = HashAlgorithm::find(name);
        if (algorithm && algorithm->hexLength() == hexLength)
            return algorithm;
    }
    return std::nullopt;
}

QString plural(qsizetype count, const QString &one, const QString &many)
{
    return QStringLiteral("%1 %2").arg(count).arg(count == 1 ? one : many);
}

} // namespace

int checkList(const QString &listPath, const std::optional<HashAlgorithm> &algorithm,
              const std::optional<QByteArray> &hmacKey)
{
    QFile list;
    CliContext::openInput(list, listPath);
    const QString listName = listPath.isEmpty() ? QStringLiteral("-") : listPath;

    qsizetype lineNumber = 0, checked = 0, mismatched = 0, unreadable = 0, damaged = 0;
    while (!list.atEnd()) {
        QByteArray line = list.readLine();
        // Ignorable lines are counted too, so that the number in a message is the position in the
        // list.
        ++lineNumber;
        if (line.endsWith('\n'))
            line.chop(1);
        if (ChecksumLine::isIgnorable(line))
            continue;
        std::optional<ChecksumLine> entry = ChecksumLine::parse(line);
        // An algorithm named on the line wins over the caller's, and the length is consulted only
        // when neither is there.
        std::optional<HashAlgorithm> used =
            entry ? (entry->algorithm ? entry->algorithm : algorithm) : std::nullopt;
        if (entry && !used)
            used = byLength(entry->hex.size());
        // The length test also covers a chosen algorithm: with SHA-1 given, a line of 64 digits is
        // damaged, not a mismatch.
        if (!entry || !used || used->hexLength() != entry->hex.size()) {
            CliContext::writeError(
                QStringLiteral("%1: line %2 is not a checksum line.").arg(listName).arg(lineNumber));
            ++damaged;
            continue;
        }
        // Counts well-formed entries before hashing, so unreadable files are included.
        ++checked;
        const QString name = QFile::decodeName(entry->name);
        std::optional<QList<NamedDigest>> digests;
        try {
            digests = FileHasher::hashFile(name, {*used}, hmacKey);
        } catch (const ToolException &error) {
            CliContext::writeError(error.message());
            CliContext::writeLine(name + QStringLiteral(": FAILED open or read"));
            ++unreadable;
            continue;
        }
        // Only one algorithm was asked for, so the first digest is the one to compare.
        const bool matches = digests && digests->first().hex == entry->hex;
        CliContext::writeLine(name + (matches ? QStringLiteral(": OK") : QStringLiteral(": FAILED")));
        if (!matches)
            ++mismatched;
    }
    if (checked == 0 && damaged > 0)
        CliContext::writeError(
            QStringLiteral("%1: no properly formatted checksum lines found").arg(listName));
    if (damaged)
        CliContext::writeError(QStringLiteral("WARNING: ") +
                               plural(damaged, QStringLiteral("line is improperly formatted"),
                                      QStringLiteral("lines are improperly formatted")));
    if (unreadable)
        CliContext::writeError(QStringLiteral("WARNING: ") +
                               plural(unreadable, QStringLiteral("listed file could not be read"),
                                      QStringLiteral("listed files could not be read")));
    if (mismatched)
        CliContext::writeError(QStringLiteral("WARNING: ") +
                               plural(mismatched, QStringLiteral("computed checksum did NOT match"),
                                      QStringLiteral("computed checksums did NOT match")));
    // Without this case a list that is empty or holds only ignorable lines would pass with 0.
    if (checked == 0 && damaged == 0) {
        CliContext::writeError(QStringLiteral("%1: no checksum lines found").arg(listName));
        return 1;
    }
    return (damaged || unreadable || mismatched) ? 1 : 0;
}

} // namespace dexaro::cli
