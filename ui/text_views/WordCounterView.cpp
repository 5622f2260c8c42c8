#include "ui/text_views/WordCounterView.h"

#include "core/text_stats/TextStats.h"
#include "ui/kit/Kit.h"
#include "ui/text_views/StatTiles.h"

#include <QVBoxLayout>

namespace dexaro {

const QString WordCounterView::sample = QStringLiteral(
    "Dexaro bundles offline developer tools in one window. Paste some text to count its words,\n"
    "characters, sentences and lines.\n\nNothing you type leaves your computer.");

WordCounterView::WordCounterView(QWidget *parent)
    : QWidget(parent)
    , m_input(new TextController(this))
{
    m_tiles =
        new StatTiles({QStringLiteral("Words"), QStringLiteral("Characters"), QStringLiteral("No spaces"),
                       QStringLiteral("Sentences"), QStringLiteral("Paragraphs"), QStringLiteral("Lines"),
                       QStringLiteral("Bytes"), QStringLiteral("Reading time")},
                      this);
    // The tiles count what a reader sees; the status line under the text
    // counts code points, so the two differ on emoji, accents and CR LF. The
    // tooltips say which is which.
    m_tiles->tile(1)->setToolTip(
        QStringLiteral("Characters as you see them: an emoji with its modifiers, a letter with its "
                       "accents or a CR LF line break counts once. The status line under the text counts "
                       "code points."));
    m_tiles->tile(2)->setToolTip(
        QStringLiteral("Characters as you see them, leaving out spaces, tabs and line breaks."));
    m_tiles->tile(6)->setToolTip(QStringLiteral("The text's length in UTF-8."));
    m_pane = new InputPane(QStringLiteral("Text"), m_input, sample, this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(m_tiles);
    layout->addWidget(m_pane, 1);

    // Typed text is counted at once; a huge paste is counted on a worker so
    // the window never stalls (the tiles keep their figures meanwhile).
    m_live = new LiveCompute<text_stats::TextStats>(
        LiveComputeBase::Sources{m_input},
        [](const QStringList &inputs) { return text_stats::TextStats::of(inputs.value(0)); }, this);
    connect(m_live, &LiveComputeBase::resultChanged, this, &WordCounterView::refresh);
    m_live->update();
}

void WordCounterView::refresh()
{
    const LiveResult<text_stats::TextStats> &result = m_live->result();
    if (result.busy)
        return;
    const text_stats::TextStats stats = result.value.value_or(text_stats::TextStats{});
    const QList<qint64> figures{stats.words,     stats.characters, stats.charactersNoSpaces,
                                stats.sentences, stats.paragraphs, stats.lines,
                                stats.bytes};
    for (int i = 0; i < figures.size(); ++i)
        m_tiles->tile(i)->setValue(QString::number(figures[i]));
    m_tiles->tile(7)->setValue(text_stats::readingTime(stats.words));
}

QMap<QString, SavableField> WordCounterView::savableFields()
{
    return {{QStringLiteral("input"), m_input->savable()}};
}

static const ToolPageRegistration registration(Tool::wordCounter,
                                               [](QWidget *parent) { return new WordCounterView(parent); });

} // namespace dexaro
