/*
 * Recognises text in older East Asian and Cyrillic charsets with ICU and converts it to a QString.
 * The candidate table ties each accepted encoding to the ICU name, which serves both to look up
 * the detector's answer and to open the converter. Detection reads a bounded sample, takes ICU's
 * first answer and holds it to the confidence bar of its kind of charset. Decoding is a separate
 * step that takes the encoding from the caller and runs over all the bytes. ICU failures do not
 * throw: detection then answers nothing, and decoding returns replacement characters.
 */
#include "core/charset_tools/LegacyCharsets.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ucsdet.h>

#include <cstring>
#include <memory>

namespace dexaro::legacyCharsets {

namespace {

// The detector's work grows with its input; its answer settles long before
// this many bytes, and the whole file is still decoded.
constexpr qsizetype sampleSize = 256 * 1024;

struct Candidate
{
    TextEncoding encoding;
    const char *name;
    enum Kind { singleByte, multiByte, escapeSequences } kind;
};

// The names must be spelled exactly as ICU's detector reports them, because candidateNamed
// compares with strcmp; a different case or alias would make a correct answer look unknown.
constexpr Candidate candidates[] = {
    {TextEncoding::shiftJis, "Shift_JIS", Candidate::multiByte},
    {TextEncoding::eucJp, "EUC-JP", Candidate::multiByte},
    {TextEncoding::iso2022Jp, "ISO-2022-JP", Candidate::escapeSequences},
    {TextEncoding::gb18030, "GB18030", Candidate::multiByte},
    {TextEncoding::big5, "Big5", Candidate::multiByte},
    {TextEncoding::eucKr, "EUC-KR", Candidate::multiByte},
    {TextEncoding::windows1251, "windows-1251", Candidate::singleByte},
    {TextEncoding::koi8r, "KOI8-R", Candidate::singleByte},
};

const Candidate *candidateNamed(const char *name)
{
    for (const Candidate &candidate : candidates)
        if (std::strcmp(candidate.name, name) == 0)
            return &candidate;
    return nullptr;
}

// The cast to quint8 matters where char is signed: a byte such as 0xC0 would otherwise be negative
// and never reach 0x80.
qsizetype highBytes(QByteArrayView bytes)
{
    qsizetype count = 0;
    for (const char c : bytes)
        count += quint8(c) >= 0x80;
    return count;
}

bool passes(const Candidate &candidate, int confidence, QByteArrayView sample)
{
    switch (candidate.kind) {
    case Candidate::multiByte:
        return confidence >= multiByteConfidence;
    case Candidate::escapeSequences:
        return confidence >= escapeSequenceConfidence;
    case Candidate::singleByte:
        // Both conditions must hold: a confidence of 45 with only 5 high bytes is refused, because
        // 8 are needed.
        return confidence >= singleByteConfidence && highBytes(sample) >= singleByteMinimumHighBytes;
    }
    return false;
}

struct DetectorCloser
{
    void operator()(UCharsetDetector *detector) const { ucsdet_close(detector); }
};
struct ConverterCloser
{
    void operator()(UConverter *converter) const { ucnv_close(converter); }
};

// ICU writes U+001A for unmappable bytes of charsets whose own substitute is
// 0x1A (the Cyrillic code pages); U+FFFD says "decoding error" everywhere.
void substituteReplacementCharacter(const void *, UConverterToUnicodeArgs *arguments, const char *, int32_t,
                                    UConverterCallbackReason reason, UErrorCode *error)
{
    // The reasons up to UCNV_IRREGULAR report bytes that could not be converted; the later ones
    // are notices about the converter itself.
    if (reason > UCNV_IRREGULAR)
        return; // reset, close, clone: nothing to write
    // The error arrives holding the conversion failure. It has to be cleared, or ICU would stop at
    // this byte instead of going on after the substitute.
    static const UChar replacement = 0xFFFD;
    *error = U_ZERO_ERROR;
    ucnv_cbToUWriteUChars(arguments, &replacement, 1, 0, error);
}

} // namespace

const char *icuName(TextEncoding encoding)
{
    for (const Candidate &candidate : candidates)
        if (candidate.encoding == encoding)
            return candidate.name;
    return "";
}

QString language(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::shiftJis:
    case TextEncoding::eucJp:
    case TextEncoding::iso2022Jp:
        return QStringLiteral("Japanese");
    case TextEncoding::gb18030:
        return QStringLiteral("Simplified Chinese");
    case TextEncoding::big5:
        return QStringLiteral("Traditional Chinese");
    case TextEncoding::eucKr:
        return QStringLiteral("Korean");
    case TextEncoding::windows1251:
    case TextEncoding::koi8r:
        return QStringLiteral("Russian");
    default:
        return QString();
    }
}

std::optional<LegacyCharsetMatch> detect(QByteArrayView bytes, bool asciiOnly)
{
    // The cap also keeps the size within int32_t, which ucsdet_setText takes.
    const QByteArrayView sample = bytes.first(qMin(bytes.size(), sampleSize));
    if (sample.isEmpty())
        return std::nullopt;
    UErrorCode error = U_ZERO_ERROR;
    std::unique_ptr<UCharsetDetector, DetectorCloser> detector(ucsdet_open(&error));
    if (U_FAILURE(error))
        return std::nullopt;
    ucsdet_setText(detector.get(), sample.data(), int32_t(sample.size()), &error);
    // The match belongs to the detector and is valid only while the detector lives, so it is not
    // freed here.
    const UCharsetMatch *best = ucsdet_detect(detector.get(), &error);
    if (U_FAILURE(error) || !best)
        return std::nullopt;
    // ICU calls return at once when the error already holds a failure, so one check after both
    // calls is enough.
    const char *name = ucsdet_getName(best, &error);
    const int confidence = ucsdet_getConfidence(best, &error);
    if (U_FAILURE(error) || !name)
        return std::nullopt;

    const Candidate *candidate = candidateNamed(name);
    // The detector is not told about asciiOnly; an answer other than ISO-2022-JP is dropped
    // afterwards, and its second choice is not tried.
    if (!candidate || (asciiOnly && candidate->encoding != TextEncoding::iso2022Jp))
        return std::nullopt;
    if (!passes(*candidate, confidence, sample))
        return std::nullopt;
    return LegacyCharsetMatch{candidate->encoding, confidence};
}

QString decode(QByteArrayView bytes, TextEncoding encoding)
{
    UErrorCode error = U_ZERO_ERROR;
    std::unique_ptr<UConverter, ConverterCloser> converter(ucnv_open(icuName(encoding), &error));
    if (U_FAILURE(error))
        return QString(bytes.size(), QChar::ReplacementCharacter);
    // A failure here is caught by the check after the loop, because ucnv_toUnicode does nothing
    // once the error is set.
    ucnv_setToUCallBack(converter.get(), substituteReplacementCharacter, nullptr, nullptr, nullptr, &error);

    // In these charsets a byte yields at most one UTF-16 unit, so one pass
    // normally fits; the loop only guards that assumption.
    QString text(bytes.size() + 16, Qt::Uninitialized);
    qsizetype written = 0;
    const char *in = bytes.data();
    const char *const inEnd = in + bytes.size();
    for (;;) {
        UChar *const start = reinterpret_cast<UChar *>(text.data());
        // The output position is rebuilt from the count on each round, since resize may move the
        // buffer. The input pointer is advanced by ICU and carries over.
        UChar *out = start + written;
        ucnv_toUnicode(converter.get(), &out, start + text.size(), &in, inEnd, nullptr, true, &error);
        written = out - start;
        if (error != U_BUFFER_OVERFLOW_ERROR)
            break;
        // Without this reset the next ucnv_toUnicode call would return immediately and the loop
        // would never get further.
        error = U_ZERO_ERROR;
        text.resize(text.size() * 2);
    }
    // The fallback has one U+FFFD per input byte, so its length shows the input's size, not its
    // number of characters.
    if (U_FAILURE(error))
        return QString(bytes.size(), QChar::ReplacementCharacter);
    text.truncate(written);
    return text;
}

} // namespace dexaro::legacyCharsets
