#pragma once

#include "core/qr/QrRequest.h"
#include "core/qr/QrSymbol.h"

#include <QByteArray>
#include <QImage>

namespace dexaro::qr_renderer {

inline constexpr int quietZone = 4;  // modules of background on every side
inline constexpr int maxSize = 4096; // pixels per side

// The symbol drawn with a 4-module quiet zone at the largest whole scale that
// fits `size` pixels (at least 1): a square of (n + 8) × scale pixels.
QImage render(const QrSymbol &symbol, int size, quint32 foreground, quint32 background);

// The request as PNG bytes. Throws ToolException for an empty text, text that
// does not fit, and sizes outside 1..4096.
QByteArray renderPng(const QrRequest &request);

} // namespace dexaro::qr_renderer
