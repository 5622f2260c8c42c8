#pragma once

#include <QString>
#include <QStringView>

namespace dexaro::cli {

// UTF-8 cannot hold a surrogate without its partner (Qt writes '?' instead),
// so the JSON commands write one as a \uXXXX escape: lossless, and inside a
// JSON string exactly the escape the parser read. Text may come in pieces; a
// high surrogate at the end of one piece waits for the next.
class LoneSurrogateEscaper
{
public:
    QString feed(QStringView piece);
    QString finish();

private:
    QString m_pending;
};

QString escapeLoneSurrogates(QStringView text);

} // namespace dexaro::cli
