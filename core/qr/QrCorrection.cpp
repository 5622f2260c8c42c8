/*
 * Lists the error-correction levels and maps them to and from their one-letter labels; byLabel
 * searches through all() and label(), so the letters are defined in one place.
 */
#include "core/qr/QrCorrection.h"

namespace dexaro::qr_corrections {

const QList<QrCorrection> &all()
{
    static const QList<QrCorrection> levels{QrCorrection::low, QrCorrection::medium, QrCorrection::quartile,
                                            QrCorrection::high};
    return levels;
}

QString label(QrCorrection correction)
{
    // Indexed by the enum's value, so the letters must follow its order.
    static const char letters[] = {'L', 'M', 'Q', 'H'};
    return QString(QLatin1Char(letters[static_cast<int>(correction)]));
}

std::optional<QrCorrection> byLabel(const QString &text)
{
    for (QrCorrection correction : all()) {
        if (label(correction).compare(text.trimmed(), Qt::CaseInsensitive) == 0)
            return correction;
    }
    return std::nullopt;
}

} // namespace dexaro::qr_corrections
