#pragma once

#include "core/qr/QrCorrection.h"

#include <QString>

namespace dexaro {

// What the QR worker receives. Colours are 24-bit RGB (0xRRGGBB).
struct QrRequest
{
    QString text;
    QrCorrection correction = QrCorrection::medium;
    int size = 512;
    quint32 foreground = 0x000000;
    quint32 background = 0xFFFFFF;
};

} // namespace dexaro
