#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

namespace dexaro {

// An image reduced to at most 256 colours for GIF output.
struct IndexedImage
{
    int width = 0;
    int height = 0;
    QList<QRgb> palette;       // opaque colours; the transparent slot is black
    QByteArray indices;        // width × height palette indices, row by row
    int transparentIndex = -1; // palette slot of fully transparent pixels, or -1
};

// Builds the palette: the exact colours when there are few enough, otherwise
// a median cut of the colour histogram. Alpha is made binary (below 128 is
// transparent) and one slot is reserved for transparency when any pixel needs it.
IndexedImage quantizeForGif(const QImage &image);

} // namespace dexaro
