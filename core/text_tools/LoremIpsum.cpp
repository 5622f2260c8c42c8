/*
 * Builds filler text by drawing random words from a fixed list. The overload of generate without a
 * generator locks a process-wide one and passes it to the other overload, which chooses the unit
 * and joins the parts. There a Generator works from the bottom up, making paragraphs of sentences
 * and sentences of words. The startWithLorem flag is handed down so that only the start of the
 * text is fixed.
 */
#include "core/text_tools/LoremIpsum.h"

#include <QMutex>
#include <QStringList>

namespace dexaro {
namespace {

const QStringList &vocabulary()
{
    // The adjacent literals form one string, so each but the last must end in a space or two words
    // would fuse. A doubled space would add an empty word, as split keeps empty parts.
    static const QStringList words =
        QStringLiteral(
            "a ac accumsan ad adipiscing aenean aliquam aliquet amet ante aptent arcu at auctor augue "
            "bibendum "
            "blandit commodo condimentum congue consectetur consequat convallis cras curabitur cursus "
            "dapibus diam "
            "dictum dignissim dolor donec dui duis efficitur egestas eget eleifend elementum elit enim erat "
            "eros est "
            "et etiam eu euismod facilisis faucibus felis fermentum feugiat finibus fringilla fusce gravida "
            "habitant "
            "hendrerit iaculis id imperdiet in integer interdum ipsum justo lacinia lacus laoreet lectus leo "
            "libero "
            "ligula lobortis lorem luctus maecenas magna malesuada massa mattis mauris maximus metus mi "
            "molestie "
            "mollis morbi nam nec neque nibh nisi nisl non nulla nullam nunc odio orci ornare pellentesque "
            "pharetra "
            "phasellus placerat porta porttitor posuere praesent pretium primis proin pulvinar purus quam "
            "quis quisque "
            "rhoncus risus rutrum sagittis sapien scelerisque sed sem semper sit sodales sollicitudin "
            "suscipit "
            "suspendisse tellus tempor tempus tincidunt tortor tristique turpis ullamcorper ultrices "
            "ultricies urna ut "
            "varius vehicula vel velit venenatis vestibulum vitae vivamus viverra volutpat vulputate")
            .split(QLatin1Char(' '));
    return words;
}

// Each draw advances the caller's random generator, so the order of calls decides the text;
// reordering them changes what a given seed produces.
class Generator
{
public:
    explicit Generator(QRandomGenerator &random)
        : m_random(random)
    {}

    QString word() { return vocabulary().at(between(0, int(vocabulary().size()) - 1)); }

    // Both ends are included; bounded() leaves out its upper end, hence b + 1.
    int between(int a, int b) { return int(m_random.bounded(a, b + 1)); }

    QString sentence(bool first)
    {
        // The fixed sentence draws nothing, so the next sentence starts from the generator's
        // current state.
        if (first)
            return LoremIpsum::classicSentence();
        const int length = between(7, 16);
        QStringList words;
        for (int i = 0; i < length; ++i)
            words << word();
        QString text = words.join(QLatin1Char(' '));
        // There are at least seven words, so the first character exists.
        text[0] = text[0].toUpper();
        return text + QLatin1Char('.');
    }

    QString paragraph(bool first)
    {
        const int length = between(4, 7);
        QStringList sentences;
        for (int i = 0; i < length; ++i)
            sentences << sentence(first && i == 0);
        return sentences.join(QLatin1Char(' '));
    }

    QString words(int count, bool startWithLorem)
    {
        static const QStringList opening =
            QStringLiteral("Lorem ipsum dolor sit amet consectetur adipiscing elit").split(QLatin1Char(' '));
        QStringList words;
        // A count below eight cuts the opening short; a count of 10 takes its eight words and
        // draws two more.
        if (startWithLorem)
            words = opening.mid(0, count);
        while (words.size() < count)
            words << word();
        return words.join(QLatin1Char(' '));
    }

private:
    // Borrowed, so it must outlive this object.
    QRandomGenerator &m_random;
};

} // namespace

QString label(LoremUnit unit)
{
    switch (unit) {
    case LoremUnit::paragraphs:
        return QStringLiteral("Paragraphs");
    case LoremUnit::sentences:
        return QStringLiteral("Sentences");
    case LoremUnit::words:
        return QStringLiteral("Words");
    }
    // Reached only by a value outside the enumeration.
    return {};
}

const QString &LoremIpsum::classicSentence()
{
    static const QString sentence =
        QStringLiteral("Lorem ipsum dolor sit amet, consectetur adipiscing elit.");
    return sentence;
}

QString LoremIpsum::generate(LoremUnit unit, int count, bool startWithLorem)
{
    // One ordinary generator for the process, seeded by the platform.
    static QRandomGenerator random(QRandomGenerator::system()->generate());
    static QMutex mutex;
    // Held until the text is complete, because drawing changes the shared generator and callers
    // may be on different threads.
    const QMutexLocker lock(&mutex);
    return generate(unit, count, startWithLorem, random);
}

QString LoremIpsum::generate(LoremUnit unit, int count, bool startWithLorem, QRandomGenerator &random)
{
    // Without this, a count of -1 would reach mid() in words mode, where that length means the
    // whole opening.
    count = qMax(0, count);
    Generator generator(random);
    QStringList parts;
    switch (unit) {
    case LoremUnit::paragraphs:
        for (int i = 0; i < count; ++i)
            parts << generator.paragraph(startWithLorem && i == 0);
        return parts.join(QStringLiteral("\n\n"));
    case LoremUnit::sentences:
        for (int i = 0; i < count; ++i)
            parts << generator.sentence(startWithLorem && i == 0);
        return parts.join(QLatin1Char(' '));
    case LoremUnit::words:
        return generator.words(count, startWithLorem);
    }
    return {};
}

} // namespace dexaro
