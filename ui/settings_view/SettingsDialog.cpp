/*
 * Shows the settings pages in one dialog with two ways to switch between them: a side column when
 * wide and a segmented control when narrow. Both lead to showPage, which updates the stack, the
 * heading and both selectors together, so they agree whichever one is visible. Resizing only
 * toggles visibility through applyLayout; no widget is rebuilt and the chosen page stays. The
 * pages write to the settings themselves, so closing the dialog has nothing to save or undo.
 */
#include "ui/settings_view/SettingsDialog.h"

#include "app/menu/MenuSettings.h"
#include "app/pages/ShellHooks.h"
#include "app/settings/AppSettings.h"
#include "app/theme/FocusRing.h"
#include "app/theme/Palette.h"
#include "app/theme/SystemAppearance.h"
#include "ui/kit/components/KitStyle.h"
#include "ui/kit/components/Segmented.h"
#include "ui/saved_inputs_view/DialogButton.h"
#include "ui/settings_view/GeneralPage.h"
#include "ui/settings_view/MenuItemsPage.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace dexaro {

// One page in the side column: its icon on a small coloured square and its label.
class PageItem : public QWidget
{
public:
    // The item does not select itself: it reports a page through choose, and showPage answers by
    // calling setSelected on each item.
    PageItem(SettingsPage page, std::function<void(SettingsPage)> choose)
        : m_page(page)
        , m_choose(std::move(choose))
    {
        // These names do real work: keyPressEvent finds the neighbouring item by them, so the
        // strings there must match.
        setObjectName(page == SettingsPage::general ? QStringLiteral("pageItemGeneral")
                                                    : QStringLiteral("pageItemMenuItems"));
        setFixedHeight(34);
        setCursor(Qt::PointingHandCursor);
        // Reached with Tab, chosen with Enter or Space; Up and Down step between pages.
        setFocusPolicy(Qt::StrongFocus);
        setAccessibleName(page == SettingsPage::general ? QStringLiteral("General")
                                                        : QStringLiteral("Menu items"));
        kitstyle::followTheme(this);
    }
    void setSelected(bool selected)
    {
        m_selected = selected;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const Palette &palette = Palette::current();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (m_selected) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(palette.selection);
            painter.drawRoundedRect(QRectF(rect()), 8, 8);
        }
        const bool general = m_page == SettingsPage::general;
        // Centred vertically: at the fixed height of 34 the square runs from 7 to 27. The label
        // starts at 40, which leaves 10 px after it.
        const QRectF square(10, (height() - 20) / 2.0, 20, 20);
        painter.setPen(Qt::NoPen);
        painter.setBrush(general ? palette.muted : palette.accent);
        painter.drawRoundedRect(square, 5, 5);
        painter.setPen(Qt::white);
        painter.setFont(kitstyle::iconFont(14));
        // Both code points are in the private use area and depend on the icon font set just above.
        painter.drawText(square, Qt::AlignCenter,
                         QString(QChar(general ? char16_t(0xE8B8) : char16_t(0xE5D2))));
        painter.setPen(palette.text);
        QFont label = font();
        label.setPixelSize(13);
        label.setWeight(m_selected ? QFont::DemiBold : QFont::Normal);
        painter.setFont(label);
        const QRect textBox = rect().adjusted(40, 0, -8, 0);
        const QString text = general ? QStringLiteral("General") : QStringLiteral("Menu items");
        // Measured with the same font it is drawn in, including the heavier weight of a selected
        // item, so the text is cut where it really ends.
        painter.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft,
                         QFontMetrics(label).elidedText(text, Qt::ElideRight, textBox.width()));
        if (focusring::shown(this))
            focusring::paint(painter, QRectF(rect()), 8);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (rect().contains(event->position().toPoint()))
            m_choose(m_page);
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        // Enter on the keypad carries the keypad modifier and must still count. Other combinations
        // go to the base class, which leaves them for the parent widgets.
        if (event->modifiers() & ~Qt::KeypadModifier) {
            QWidget::keyPressEvent(event);
            return;
        }
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            m_choose(m_page);
            return;
        case Qt::Key_Up:
        case Qt::Key_Down: {
            // With two pages, Up can only mean General and Down only Menu items; at either end the
            // same page is chosen again. A third page would need a real step here.
            const SettingsPage other =
                event->key() == Qt::Key_Up ? SettingsPage::general : SettingsPage::menuItems;
            m_choose(other);
            // Focus moves along with the choice, so the next arrow key or Enter acts on the item
            // now selected.
            if (auto *item = parentWidget()->findChild<QWidget *>(other == SettingsPage::general
                                                                      ? QStringLiteral("pageItemGeneral")
                                                                      : QStringLiteral("pageItemMenuItems")))
                item->setFocus(Qt::TabFocusReason);
            return;
        }
        default:
            QWidget::keyPressEvent(event);
        }
    }
    // The focus ring is part of paintEvent, so gaining or losing focus has to trigger a repaint.
    void focusInEvent(QFocusEvent *event) override
    {
        QWidget::focusInEvent(event);
        update();
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        QWidget::focusOutEvent(event);
        update();
    }

private:
    SettingsPage m_page;
    std::function<void(SettingsPage)> m_choose;
    bool m_selected = false;
};

namespace {

QString pageLabel(SettingsPage page)
{
    return page == SettingsPage::general ? QStringLiteral("General") : QStringLiteral("Menu items");
}

// Constructed during static initialisation, before any dialog exists. It hands over a factory, so
// code that opens the settings can do so without knowing this class.
const SettingsDialogRegistration registration([](MenuSettings &menu, AppSettings &settings, QWidget *parent) {
    return new SettingsDialog(menu, settings, parent);
});

} // namespace

// Returns a reference so that the function can be replaced by assignment. The local static is
// created on first use, whatever the order in which other statics are set up.
std::function<bool()> &SettingsDialog::highContrastProbe()
{
    static std::function<bool()> probe = [] { return systemHighContrast(); };
    return probe;
}

// The general page gets a lambda that looks up the probe on every call, not a copy of it, so a
// probe replaced later also reaches dialogs that already exist.
SettingsDialog::SettingsDialog(MenuSettings &menu, AppSettings &settings, QWidget *parent)
    : FramedDialog(parent)
    , m_side(new QWidget)
    , m_narrowTitle(new QLabel(QStringLiteral("Settings")))
    , m_choice(new Segmented({pageLabel(SettingsPage::general), pageLabel(SettingsPage::menuItems)}))
    , m_heading(new QLabel)
    , m_pages(new QStackedWidget)
    , m_general(new GeneralPage(settings, [] { return highContrastProbe()(); }))
    , m_menuItems(new MenuItemsPage(menu))
{
    setObjectName(QStringLiteral("settingsDialog"));
    setWindowTitle(QStringLiteral("Settings"));
    // The same size as sizeHint and the upper limit in showEvent; change them together.
    setMaximumSize(720, 580);
    m_choice->setObjectName(QStringLiteral("pageChoice"));

    QFont titleFont = kitstyle::mediumTitle(this);
    titleFont.setWeight(QFont::DemiBold);
    m_heading->setFont(titleFont);
    m_narrowTitle->setFont(titleFont);

    // Side column: title and one item per page.
    auto *sideColumn = new QVBoxLayout(m_side);
    sideColumn->setContentsMargins(12, 18, 12, 12);
    sideColumn->setSpacing(4);
    auto *sideTitle = new QLabel(QStringLiteral("Settings"));
    sideTitle->setFont(titleFont);
    sideTitle->setContentsMargins(8, 0, 0, 10);
    sideColumn->addWidget(sideTitle);
    for (SettingsPage page : {SettingsPage::general, SettingsPage::menuItems}) {
        // Capturing this is sound because the items are descendants of the dialog and do not
        // outlive it.
        auto *item = new PageItem(page, [this](SettingsPage chosen) { showPage(chosen); });
        m_items << item;
        sideColumn->addWidget(item);
    }
    sideColumn->addStretch(1);
    m_side->setFixedWidth(200);

    // General must be index 0 and Menu items index 1: showPage, the segmented control and m_items
    // all use the order of the enum.
    m_pages->addWidget(m_general);
    m_pages->addWidget(m_menuItems);

    auto *done = new DialogButton(QStringLiteral("Done"), DialogButton::Kind::main);
    done->setObjectName(QStringLiteral("doneButton"));
    // Only closes the dialog, as each control has already written its value.
    connect(done, &QAbstractButton::clicked, this, &QDialog::accept);
    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(16, 8, 16, 14);
    bottom->addStretch(1);
    bottom->addWidget(done);

    auto *content = new QVBoxLayout;
    content->setContentsMargins(0, 16, 0, 0);
    content->setSpacing(8);
    m_heading->setContentsMargins(20, 0, 16, 0);
    m_narrowTitle->setContentsMargins(20, 0, 16, 0);
    auto *choiceRow = new QHBoxLayout;
    choiceRow->setContentsMargins(16, 0, 16, 4);
    choiceRow->addWidget(m_choice);
    choiceRow->addStretch(1);
    content->addWidget(m_narrowTitle);
    content->addLayout(choiceRow);
    content->addWidget(m_heading);
    content->addWidget(m_pages, 1);
    content->addLayout(bottom);

    auto *divider = new QWidget;
    // applyLayout finds the divider by this name. The search covers the dialog's children, so the
    // divider must be in the row layout before applyLayout is first called.
    divider->setObjectName(QStringLiteral("sideDivider"));
    divider->setFixedWidth(1);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_side);
    row->addWidget(divider);
    row->addLayout(content, 1);

    connect(m_choice, &Segmented::activated, this,
            [this](int index) { showPage(index == 0 ? SettingsPage::general : SettingsPage::menuItems); });
    // The side column's fill is painted by the dialog itself, so a theme change needs update as
    // well as new label styles.
    kitstyle::followTheme(this, [this, divider, sideTitle] {
        const Palette &p = Palette::current();
        divider->setStyleSheet(QStringLiteral("background: %1;").arg(kitstyle::css(p.border)));
        const QString text = QStringLiteral("color: %1;").arg(kitstyle::css(p.text));
        for (QLabel *label : {m_heading, m_narrowTitle, sideTitle})
            label->setStyleSheet(text);
        update();
    });
    showPage(SettingsPage::general);
    // Sets the visibility to match m_wide, which starts as true. resizeEvent acts only when that
    // value changes, so a dialog that opens wide would otherwise keep the narrow title and control
    // visible.
    applyLayout(true);
    resize(720, 580);
}

// The single place where the page changes. It sets everything that depends on the page, including
// the selector that is hidden at the moment.
void SettingsDialog::showPage(SettingsPage page)
{
    m_page = page;
    m_pages->setCurrentIndex(page == SettingsPage::general ? 0 : 1);
    m_heading->setText(pageLabel(page));
    m_choice->setCurrentIndex(page == SettingsPage::general ? 0 : 1);
    for (int i = 0; i < m_items.size(); ++i)
        m_items.at(i)->setSelected(i == static_cast<int>(page));
}

// The wide layout has its title in the side column and shows the page heading; the narrow one
// swaps these for its own title and the segmented control.
void SettingsDialog::applyLayout(bool wide)
{
    m_wide = wide;
    m_side->setVisible(wide);
    if (QWidget *divider = findChild<QWidget *>(QStringLiteral("sideDivider")))
        divider->setVisible(wide);
    m_heading->setVisible(wide);
    m_narrowTitle->setVisible(!wide);
    m_choice->setVisible(!wide);
}

void SettingsDialog::resizeEvent(QResizeEvent *event)
{
    FramedDialog::resizeEvent(event);
    // The threshold itself counts as wide: 560 gives the side column, 559 the segmented control.
    // Comparing with m_wide skips the work while the width stays on one side.
    const bool wide = width() >= wideThreshold;
    if (wide != m_wide)
        applyLayout(wide);
}

void SettingsDialog::showEvent(QShowEvent *event)
{
    if (parentWidget()) {
        const QRect host = parentWidget()->window()->geometry();
        // Fits the dialog into its host window on each show. A host of 1000 by 700 gives the full
        // 720 by 580; one of 580 by 500 asks for 548 by 468, which is below the threshold and so
        // narrow. Without a parent the constructor's size stays.
        resize(std::min(720, host.width() - 32), std::min(580, host.height() - 32));
    }
    FramedDialog::showEvent(event);
}

void SettingsDialog::paintEvent(QPaintEvent *)
{
    const Palette &palette = Palette::current();
    QPainter painter(this);
    paintSurface(painter);
    // Fills x from 1 to 199, the 200 px side column less the dialog's outermost pixel, which is
    // also left free at the top and bottom. The divider follows at 200.
    if (m_wide)
        painter.fillRect(QRect(1, 1, 199, height() - 2), palette.subtle);
}

} // namespace dexaro
