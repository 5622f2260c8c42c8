#pragma once

#include "core/hash_tools/HashAlgorithm.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace dexaro::cli {

// Verifies a checksum list as `sha256sum -c` does: one "NAME: OK" or
// "NAME: FAILED" line per entry on standard output, the reasons and a
// summary of the failures on standard error. Returns the exit code: 0 when
// every entry matched, 1 otherwise (a mismatch, an unreadable file, or a
// line that is not a checksum line).
//
// Untagged lines are checked with `algorithm` when given, otherwise with
// the coreutils tool their length implies (md5sum, sha1sum, sha256sum,
// sha384sum or sha512sum).
int checkList(const QString &listPath, const std::optional<HashAlgorithm> &algorithm,
              const std::optional<QByteArray> &hmacKey);

} // namespace dexaro::cli
