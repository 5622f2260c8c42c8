#pragma once

#include "core/qr/QrCorrection.h"

#include <QByteArray>
#include <QString>

namespace dexaro {

// The module matrix of one QR symbol, in the smallest version that holds the text.
class QrSymbol
{
public:
    // Throws ToolException "Too much text for a QR code at correction level X."
    // when no version holds the text at that level.
    static QrSymbol encode(const QString &text, QrCorrection correction);

    int size() const { return m_size; } // modules per side
    bool isDark(int row, int column) const { return m_modules[qsizetype(row) * m_size + column] != 0; }

private:
    int m_size = 0;
    QByteArray m_modules; // one byte per module, row by row
};

} // namespace dexaro
