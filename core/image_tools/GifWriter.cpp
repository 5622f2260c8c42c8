/*
 * Encodes an image as a single-frame GIF through giflib, collecting the output in memory. The
 * image is first reduced to palette indices, then the screen descriptor, an optional transparency
 * extension, the image descriptor and the pixel rows are written in the order the format demands.
 * Small owner types release giflib's objects when a step throws, and the result is returned only
 * after the file has been closed successfully.
 */
#include "core/image_tools/GifWriter.h"

#include "core/errors/ToolException.h"
#include "core/image_tools/PaletteQuantizer.h"

#include <gif_lib.h>

namespace dexaro::gif {
namespace {

// giflib's write callback: UserData is the QByteArray given to EGifOpen, and returning the full
// length reports success.
int appendToArray(GifFileType *file, const GifByteType *data, int length)
{
    static_cast<QByteArray *>(file->UserData)->append(reinterpret_cast<const char *>(data), length);
    return length;
}

[[noreturn]] void fail(int code)
{
    const char *reason = GifErrorString(code);
    throw ToolException(QStringLiteral("The image couldn't be encoded as GIF: %1.")
                            .arg(QString::fromLatin1(reason ? reason : "unknown error")));
}

// Closes the file on every path, including exceptions.
struct OpenGif
{
    GifFileType *file = nullptr;
    ~OpenGif()
    {
        if (file)
            EGifCloseFile(file, nullptr);
    }
};

// Frees the colour table on every way out of write(), including exceptions.
struct ColorMap
{
    ColorMapObject *map = nullptr;
    ~ColorMap() { GifFreeMapObject(map); }
};

} // namespace

QByteArray write(const QImage &image)
{
    if (image.width() > 65535 || image.height() > 65535)
        throw ToolException(QStringLiteral("GIF images can be at most 65,535 pixels wide and high."));
    const IndexedImage indexed = quantizeForGif(image);

    // GIF colour tables hold a power of two entries, at least two. Five colours need 3 bits, so
    // the table has 8 entries and the loop below fills the last three with black.
    const int bits = qMax(1, GifBitSize(int(indexed.palette.size())));
    ColorMap colors;
    colors.map = GifMakeMapObject(1 << bits, nullptr);
    if (!colors.map)
        throw std::bad_alloc();
    for (int i = 0; i < colors.map->ColorCount; ++i) {
        const QRgb color = i < indexed.palette.size() ? indexed.palette[i] : 0;
        colors.map->Colors[i] = {GifByteType(qRed(color)), GifByteType(qGreen(color)),
                                 GifByteType(qBlue(color))};
    }

    QByteArray out;
    int error = 0;
    OpenGif gif;
    gif.file = EGifOpen(&out, appendToArray, &error);
    if (!gif.file)
        fail(error);
    // Set before the screen descriptor, because the version is part of the header written with it.
    // Transparency needs GIF89a.
    EGifSetGifVersion(gif.file, true);
    if (EGifPutScreenDesc(gif.file, indexed.width, indexed.height, bits, 0, colors.map) == GIF_ERROR)
        fail(gif.file->Error);
    // A graphics control extension applies to the image that follows it, so it must precede the
    // image descriptor. A negative index means that no pixel is transparent.
    if (indexed.transparentIndex >= 0) {
        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSAL_UNSPECIFIED;
        control.UserInputFlag = false;
        control.DelayTime = 0;
        control.TransparentColor = indexed.transparentIndex;
        GifByteType extension[4];
        const size_t length = EGifGCBToExtension(&control, extension);
        if (EGifPutExtension(gif.file, GRAPHICS_EXT_FUNC_CODE, int(length), extension) == GIF_ERROR)
            fail(gif.file->Error);
    }
    if (EGifPutImageDesc(gif.file, 0, 0, indexed.width, indexed.height, false, nullptr) == GIF_ERROR)
        fail(gif.file->Error);
    for (int y = 0; y < indexed.height; ++y) {
        // Indices are packed one byte per pixel without row padding, so row y starts at y * width.
        auto *row = reinterpret_cast<GifPixelType *>(
            const_cast<char *>(indexed.indices.constData() + qsizetype(y) * indexed.width));
        if (EGifPutLine(gif.file, row, indexed.width) == GIF_ERROR)
            fail(gif.file->Error);
    }
    // Ownership is given up before closing; otherwise the destructor would close the file a second
    // time when fail() throws. Closing here rather than in the destructor lets an error in writing
    // the trailer be reported.
    GifFileType *finished = gif.file;
    gif.file = nullptr;
    if (EGifCloseFile(finished, &error) == GIF_ERROR)
        fail(error);
    return out;
}

} // namespace dexaro::gif
