/*
 * Lets the user search commands by typing and run one from the keyboard or with a click. open()
 * takes the commands and the recent ids, pictures the window as a backdrop and shows the panel;
 * each edit of the field goes through filter(), which ranks the commands again and resizes the
 * panel. The keyboard focus stays in the field, whose key events eventFilter() turns into moves of
 * the list's current row, runs or closing. Enter and a click both end in runCurrent(), which
 * closes the palette before the command runs.
 */
#include "app/shell/CommandPalette.h"

#include "app/shell/IconFont.h"
#include "app/shell/PaletteListModel.h"
#include "app/shell/ShellWidgets.h"
#include "app/theme/GlassPane.h"
#include "app/theme/Palette.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

namespace dexaro {
namespace {

constexpr int panelWidth = 600;
constexpr int panelMargin = 10;
// Also sets the page step: Page Up and Page Down move by 8, one row less than is visible.
constexpr int visibleRows = 9;

} // namespace

CommandPalette::CommandPalette(QWidget *window)
    : QWidget(window)
    , m_panel(new GlassPane(this, 14, panelMargin))
    , m_field(new QLineEdit(m_panel))
    , m_list(new QListView(m_panel))
    , m_empty(new QLabel(m_panel))
    , m_model(new PaletteListModel(this))
{
    setObjectName(QStringLiteral("commandPalette"));
    // Promises Qt that paintEvent() covers every pixel, which it does with the backdrop. Painting
    // less would leave stale content showing.
    setAttribute(Qt::WA_OpaquePaintEvent);
    hide();

    m_panel->setObjectName(QStringLiteral("commandPalettePanel"));
    m_field->setObjectName(QStringLiteral("commandPaletteField"));
    m_field->setAccessibleName(QStringLiteral("Command palette search"));
    m_field->setPlaceholderText(QStringLiteral("Type a tool or an action"));
    m_field->setClearButtonEnabled(true);
    m_field->setMinimumHeight(38);
    auto *searchIcon = m_field->addAction(glyphIcon(glyphs::search, 18, Palette::current().muted),
                                          QLineEdit::LeadingPosition);
    // The icon is a finished pixmap with its colour drawn in, so a new theme needs a new one. With
    // the action as context, the connection ends with it.
    connect(&ThemeNotifier::instance(), &ThemeNotifier::changed, searchIcon,
            [searchIcon] { searchIcon->setIcon(glyphIcon(glyphs::search, 18, Palette::current().muted)); });
    m_field->installEventFilter(this);
    connect(m_field, &QLineEdit::textChanged, this, &CommandPalette::filter);

    m_list->setObjectName(QStringLiteral("commandPaletteList"));
    m_list->setAccessibleName(QStringLiteral("Commands"));
    m_list->setModel(m_model);
    m_list->setItemDelegate(new PaletteDelegate(m_list));
    m_list->setUniformItemSizes(true);
    m_list->setMouseTracking(true);
    m_list->setFrameShape(QFrame::NoFrame);
    // The list must not take the focus: the keys are caught on the field, and a click that moved
    // the focus would close the palette.
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setAttribute(Qt::WA_TranslucentBackground);
    m_list->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    useSlimScrollBar(m_list);
    m_empty->setObjectName(QStringLiteral("commandPaletteEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setMinimumHeight(PaletteDelegate::rowHeight);
    m_empty->hide();
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex &index) {
        m_list->setCurrentIndex(index);
        runCurrent();
    });

    auto *layout = new QVBoxLayout(m_panel);
    layout->setContentsMargins(panelMargin, panelMargin, panelMargin, panelMargin);
    layout->setSpacing(8);
    layout->addWidget(m_field);
    layout->addWidget(m_list);
    layout->addWidget(m_empty);

    // A child widget does not follow its parent's size by itself; eventFilter() does that on the
    // window's resize events.
    window->installEventFilter(this);
    connect(&ThemeNotifier::instance(), &ThemeNotifier::changed, this, qOverload<>(&QWidget::update));
}

// The order matters: the focus widget is noted before the field takes the focus, and the window is
// grabbed before show(), since a visible palette would be in its own backdrop.
void CommandPalette::open(QList<PaletteCommand> commands, QStringList recent)
{
    m_focusBefore = QApplication::focusWidget();
    m_recent = std::move(recent);
    m_model->setCommands(std::move(commands));
    setGeometry(parentWidget()->rect());
    takeBackdrop();
    placePanel();
    // Without the block, clearing an old query would filter once here and again below. The
    // explicit filter() call is needed because an already empty field emits no textChanged.
    m_field->blockSignals(true);
    m_field->clear();
    m_field->blockSignals(false);
    filter(QString());
    show();
    raise();
    m_field->setFocus(Qt::ShortcutFocusReason);
}

void CommandPalette::close()
{
    if (!isVisible())
        return;
    hide();
    // A QPointer, so it is null if that widget was deleted while the palette was open.
    if (m_focusBefore)
        m_focusBefore->setFocus(Qt::OtherFocusReason);
}

QStringList CommandPalette::shownIds() const
{
    QStringList ids;
    for (int row = 0; row < m_model->rowCount(); ++row)
        ids.append(m_model->commandAt(row)->id);
    return ids;
}

void CommandPalette::filter(const QString &query)
{
    m_model->setHits(palette::rank(m_model->commands(), query, m_recent));
    const int rows = m_model->rowCount();
    // The best match becomes current at once, so Enter runs it without an arrow key.
    if (rows > 0)
        m_list->setCurrentIndex(m_model->index(0));
    m_list->scrollToTop();
    // The panel grows with the matches, up to a screenful of rows.
    m_list->setVisible(rows > 0);
    // Three matches give three row heights plus 4, and twenty give nine row heights plus 4 and a
    // scroll bar.
    m_list->setFixedHeight(PaletteDelegate::rowHeight * std::clamp(rows, 1, visibleRows) + 4);
    m_empty->setVisible(rows == 0);
    m_empty->setText(QStringLiteral("No tool or action matches “%1”").arg(query.trimmed()));
    QPalette colors = m_empty->palette();
    colors.setColor(QPalette::WindowText, Palette::current().muted);
    m_empty->setPalette(colors);
    // Applies the new heights now; otherwise placePanel() could still read the size hint of the
    // previous matches.
    m_panel->layout()->activate();
    placePanel();
}

void CommandPalette::runCurrent()
{
    // Without a current index the row is -1, so commandAt() has to accept that row.
    const PaletteCommand *command = m_model->commandAt(m_list->currentIndex().row());
    if (!command)
        return;
    // Copied: closing may rebuild nothing, but the command outlives the list.
    const PaletteCommand chosen = *command;
    // Closing gives the focus back first, so a command that sets the focus itself has the last
    // word.
    close();
    emit commandChosen(chosen.id);
    if (chosen.run)
        chosen.run();
}

void CommandPalette::moveCurrent(int delta)
{
    const int rows = m_model->rowCount();
    if (rows == 0)
        return;
    const int current = m_list->currentIndex().row();
    // With 5 rows, Down on row 4 gives (5 + 5) % 5 = 0 and Up on row 0 gives (-1 + 5) % 5 = 4;
    // adding rows keeps the remainder from going negative. A page move stops at the ends: with 20
    // rows, 15 + 8 becomes 19.
    int next = current + delta;
    if (std::abs(delta) == 1)
        next = (next + rows) % rows; // arrows wrap around
    else
        next = std::clamp(next, 0, rows - 1);
    m_list->setCurrentIndex(m_model->index(next));
    m_list->scrollTo(m_model->index(next));
}

bool CommandPalette::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible()) {
        // Hidden while the resized window is grabbed, to keep the palette out of the picture.
        // Hiding costs the field its focus, so it is set again after show().
        hide();
        setGeometry(parentWidget()->rect());
        takeBackdrop();
        placePanel();
        show();
        m_field->setFocus(Qt::OtherFocusReason);
    }
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Returning true keeps a key from the line edit; other keys pass through and edit the
        // query.
        switch (key->key()) {
        case Qt::Key_Escape:
            close();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            runCurrent();
            return true;
        case Qt::Key_Down:
            moveCurrent(1);
            return true;
        case Qt::Key_Up:
            moveCurrent(-1);
            return true;
        case Qt::Key_PageDown:
            moveCurrent(visibleRows - 1);
            return true;
        case Qt::Key_PageUp:
            moveCurrent(-(visibleRows - 1));
            return true;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            // The field is the palette's one control: Tab stays inside it.
            return true;
        default:
            break;
        }
    }
    if (watched == m_field && event->type() == QEvent::FocusOut && isVisible()) {
        // Focus moved elsewhere by a click or the window losing focus.
        auto *focus = static_cast<QFocusEvent *>(event);
        // Only these two reasons close the palette. When the whole window goes inactive the reason
        // is a different one, and the palette stays open.
        if (focus->reason() == Qt::MouseFocusReason || focus->reason() == Qt::TabFocusReason)
            close();
    }
    return QWidget::eventFilter(watched, event);
}

void CommandPalette::takeBackdrop()
{
    m_backdrop = parentWidget()->grab();
}

void CommandPalette::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // The event's rectangle is in logical pixels but the source rectangle is in the pixmap's own.
    // At a ratio of 2, an area of 100x30 at (10, 20) is read from 200x60 at (20, 40).
    painter.drawPixmap(event->rect(), m_backdrop,
                       QRectF(event->rect().topLeft() * m_backdrop.devicePixelRatio(),
                              event->rect().size() * m_backdrop.devicePixelRatio()));
    QColor scrim = Palette::current().shadow;
    scrim.setAlphaF(0.28);
    painter.fillRect(event->rect(), scrim);
}

void CommandPalette::mousePressEvent(QMouseEvent *event)
{
    // A click on the dimmed backdrop closes without running anything.
    if (!m_panel->geometry().contains(event->position().toPoint()))
        close();
}

void CommandPalette::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placePanel();
}

// In a window of 1000x700 the panel is 600 wide at x = 200, y = 100, and at most 584 high. In one
// 400 wide it shrinks to 368, which leaves 16 on each side.
void CommandPalette::placePanel()
{
    const int width = std::min(panelWidth, this->width() - 32);
    const int height = m_panel->sizeHint().height();
    const int top = std::max(16, this->height() / 7);
    m_panel->setGeometry((this->width() - width) / 2, top, width,
                         std::min(height, this->height() - top - 16));
}

} // namespace dexaro
