#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace dexaro {

// Error-correction levels, lowest first.
enum class QrCorrection { low, medium, quartile, high };

namespace qr_corrections {

const QList<QrCorrection> &all();
// The one-letter label: "L", "M", "Q", "H".
QString label(QrCorrection correction);
// Case-insensitive lookup by label.
std::optional<QrCorrection> byLabel(const QString &label);

} // namespace qr_corrections
} // namespace dexaro
