/*
 * Shows inspected characters in a pane that switches between a hint and a list, with a spinner in
 * the header and a summary in the footer. Results arrive through show, which refills the model
 * first and then chooses the page by the number of rows the filter left. The picked character
 * stays with the owner: rows ask for it through a callback while painting, and clicks go out as
 * characterClicked.
 */
#include "ui/charset_view/CharacterList.h"

#include "ui/charset_view/CharRowDelegate.h"
#include "ui/charset_view/CharacterModel.h"
#include "ui/kit/Kit.h"
#include "ui/kit/components/LinesLabel.h"

#include <QLabel>
#include <QListView>
#include <QLocale>
#include <QStackedWidget>

namespace dexaro {

namespace {

QString grouped(qsizetype number)
{
    // A fixed locale keeps the numbers in line with the English words around them: 12345 becomes
    // 12,345 on any system.
    QLocale english(QLocale::English, QLocale::UnitedStates);
    return english.toString(qint64(number));
}

} // namespace

CharacterList::CharacterList(QWidget *parent)
    : Pane(QStringLiteral("Characters"), parent)
    , m_model(new CharacterModel(this))
{
    m_spinner = new SmallSpinner(this);
    m_spinner->hide();
    addHeaderAction(m_spinner);

    m_list = new QListView;
    m_list->setObjectName(QStringLiteral("characterList"));
    m_list->setModel(m_model);
    // Lets the view measure one row instead of each, which matters for long texts. It holds
    // because CharRowDelegate gives all rows the same size.
    m_list->setUniformItemSizes(true);
    // Without tracking, mouse moves arrive only while a button is held, and the hover colour would
    // not follow the pointer.
    m_list->setMouseTracking(true);
    m_list->setFrameShape(QFrame::NoFrame);
    // The delegate marks the pick itself, by text offset; a selection in the view would be a
    // second mark and would be lost when the model resets.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setItemDelegate(new CharRowDelegate(
        [this](int row) {
            // Until setPickedOffset is called the function is empty, and calling it would throw.
            const std::optional<qint32> picked = m_picked ? m_picked() : std::nullopt;
            // Compared by offset and not by row, so the mark stays on its character when a filter
            // renumbers the rows.
            return picked && m_model->info(row).offset == *picked;
        },
        m_list));
    connect(m_list, &QListView::clicked, this,
            [this](const QModelIndex &index) { emit characterClicked(m_model->info(index.row())); });

    m_hint = new Hint(QStringLiteral("Each character of the text appears here."));
    m_hint->setAlignment(Qt::AlignCenter);
    m_hint->setWordWrap(true);

    m_stack = new QStackedWidget;
    m_stack->addWidget(m_hint);
    m_stack->addWidget(m_list);
    setBody(new OutlinedBox(m_stack, 8, 4));

    // One line, cut with an ellipsis (the whole line is its tooltip) when narrow.
    m_summary = new LinesLabel(1, &Palette::muted);
    // Ignoring the width hint keeps a long summary from forcing the pane wider.
    m_summary->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_summary->setObjectName(QStringLiteral("summaryLine"));
    m_summary->setFont(kitstyle::smallBody(this));
    setFooter(m_summary);
    m_summary->hide();

    kitstyle::followTheme(this, [this] {
        kitstyle::styleScrollBars(m_list);
        // The delegate reads the palette while painting, so a repaint is enough to take on new
        // colours.
        m_list->viewport()->update();
    });
}

void CharacterList::setPickedOffset(std::function<std::optional<qint32>()> picked)
{
    m_picked = std::move(picked);
    m_list->viewport()->update();
}

bool CharacterList::showsList() const
{
    return m_stack->currentWidget() == m_list;
}

void CharacterList::show(const std::optional<QList<CharInfo>> &chars,
                         const std::optional<CharSummary> &summary, CharFilter filter, bool busy)
{
    m_spinner->setVisible(busy);
    if (!chars) {
        // Emptied even though the list is hidden, so no rows of an earlier text remain in the
        // model.
        m_model->setCharacters({}, filter);
        m_hint->setText(busy ? QStringLiteral("Inspecting…")
                             : QStringLiteral("Each character of the text appears here."));
        m_stack->setCurrentWidget(m_hint);
        m_summary->hide();
        return;
    }
    m_model->setCharacters(*chars, filter);
    // Must follow setCharacters, since the count is that of the filtered rows.
    if (m_model->rowCount() == 0) {
        m_hint->setText(charFilters::emptyHint(filter));
        m_stack->setCurrentWidget(m_hint);
    } else {
        m_stack->setCurrentWidget(m_list);
    }
    // The summary describes the whole text and not the filtered rows, so it stays visible beside
    // an empty-list hint. Without a summary the line is left as it was.
    if (summary) {
        const QString separator = QStringLiteral("  ·  ");
        m_summary->setText(grouped(summary->count) + QStringLiteral(" characters") + separator +
                           grouped(summary->utf8Bytes) + QStringLiteral(" UTF-8 bytes") + separator +
                           grouped(summary->nonAscii) + QStringLiteral(" non-ASCII") + separator +
                           grouped(summary->unusual()) + QStringLiteral(" hidden or unusual"));
        m_warning = summary->unusual() > 0;
        m_summary->setRole(m_warning ? &Palette::warning : &Palette::muted);
        m_summary->show();
    }
}

} // namespace dexaro
