/*
 * Gives the harnesses their text decoding, their reference checks and their way of stopping a run.
 * The decoders turn raw input bytes into a QString, and anyText lets the first byte pick between
 * them. The UTF-8 check uses no Qt decoder, so it can disagree with the code it is compared with.
 * The checks on token lists end in fail, which prints an escaped detail and aborts. Loading the
 * code also swaps Qt's message handler, before any input runs.
 */
#include "FuzzSupport.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

namespace dexaro::fuzz {
namespace {

// Qt's warnings about broken images and the like are expected by the
// thousand: keep the fuzzer's output readable and its loop fast.
void dropMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", message.toUtf8().constData());
        std::abort();
    }
}

// The constant exists for its initializer: the comma expression installs the handler during static
// initialization, then yields true.
[[maybe_unused]] const bool messagesDropped = (qInstallMessageHandler(dropMessages), true);

} // namespace

void fail(const char *what, const QString &detail)
{
    // Controls, surrogates and non-ASCII are written as \uXXXX so the text is
    // readable whatever the terminal makes of it.
    QString shown;
    for (const QChar unit : QStringView(detail).left(2000)) {
        if (unit == QLatin1Char('\n') || (unit.unicode() >= 0x20 && unit.unicode() < 0x7F))
            shown += unit;
        else
            shown += QStringLiteral("\\u%1").arg(unit.unicode(), 4, 16, QLatin1Char('0'));
    }
    std::fprintf(stderr, "\nFUZZ CHECK FAILED: %s\n%s\n", what, shown.toUtf8().constData());
    std::fflush(stderr);
    std::abort();
}

QString utf8Text(const std::uint8_t *data, std::size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
}

QString utf16Text(const std::uint8_t *data, std::size_t size)
{
    QString text(qsizetype(size / 2), Qt::Uninitialized);
    // The bound drops an odd last byte: 5 bytes give 2 units, matching the size / 2 allocated
    // above, so no uninitialized unit remains. Bytes 3D D8 become 0xD83D.
    for (std::size_t i = 0; i + 1 < size; i += 2)
        text[qsizetype(i / 2)] = QChar(char16_t(data[i] | (data[i + 1] << 8)));
    return text;
}

QString textOf(const std::uint8_t *data, std::size_t size, bool utf16)
{
    return utf16 ? utf16Text(data, size) : utf8Text(data, size);
}

QString anyText(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return QString();
    return (data[0] & 1) ? utf16Text(data + 1, size - 1) : utf8Text(data + 1, size - 1);
}

bool isWellFormedUtf8(QByteArrayView bytes)
{
    qsizetype i = 0;
    while (i < bytes.size()) {
        const quint8 lead = quint8(bytes[i]);
        int length = 0;
        // Only the second byte has limits that depend on the lead; later ones use 80 to BF. E0
        // needs A0 or more, since E0 80 80 would be overlong, and ED stops at 9F because ED A0 80
        // would encode U+D800.
        quint8 low = 0x80, high = 0xBF; // allowed range of the second byte
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        // Must precede the loop below, which reads up to length - 1 bytes past the lead.
        if (i + length > bytes.size())
            return false;
        for (int k = 1; k < length; ++k) {
            const quint8 next = quint8(bytes[i + k]);
            if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF))
                return false;
        }
        i += length;
    }
    return true;
}

void checkTokens(const QList<int> &tokens, qsizetype length, const char *what)
{
    FUZZ_CHECK(tokens.size() % 3 == 0, QString::fromLatin1(what));
    qsizetype previousEnd = 0;
    for (qsizetype i = 0; i + 2 < tokens.size(); i += 3) {
        const int start = tokens[i], end = tokens[i + 1], kind = tokens[i + 2];
        const QString where = QStringLiteral("%1: token %2 = (%3, %4, %5), previous end %6, length %7")
                                  .arg(QString::fromLatin1(what))
                                  .arg(i / 3)
                                  .arg(start)
                                  .arg(end)
                                  .arg(kind)
                                  .arg(previousEnd)
                                  .arg(length);
        // Gaps and touching tokens pass, empty ones do not: (0, 2) then (2, 5) is fine, (0, 3)
        // then (2, 5) fails.
        FUZZ_CHECK(start >= previousEnd && start < end && end <= length, where);
        FUZZ_CHECK(kind >= 0 && kind <= 4, where);
        previousEnd = end;
    }
}

void ensureApplication(bool gui)
{
    // Never destroyed: Qt's application must not be torn down by the exit
    // handlers after the fuzzer's own.
    static QCoreApplication *application = nullptr;
    // The first call decides the kind of application; a later call with another gui value changes
    // nothing.
    if (application)
        return;
    // Qt keeps references to argc and argv, so they must live as long as the application.
    static int argc = 1;
    static char name[] = "dexaro-fuzz";
    static char *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false;qt.*=false");
    if (gui)
        application = new QGuiApplication(argc, argv);
    else
        application = new QCoreApplication(argc, argv);
}

} // namespace dexaro::fuzz
