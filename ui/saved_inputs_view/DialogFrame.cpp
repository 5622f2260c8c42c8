/*
 * Lays out a small dialog as one column of title, body and action row, and works out its size.
 * Callers fill the body layout and append buttons, then can ask the dialog to grow once its texts
 * are in place.
 */
#include "ui/saved_inputs_view/DialogFrame.h"

#include "ui/kit/components/ElidedLabel.h"
#include "ui/kit/components/KitStyle.h"
#include "ui/kit/components/SmallSpinner.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace dexaro {
DialogFrame::DialogFrame(const QString &title, QSize maxSize, QWidget *parent)
    : FramedDialog(parent)
    , m_maxSize(maxSize)
    , m_title(new ElidedLabel(title))
    , m_body(new QVBoxLayout)
    , m_actions(new QHBoxLayout)
    , m_spinner(new SmallSpinner)
{
    setWindowTitle(title);
    setMaximumSize(maxSize);

    QFont titleFont = kitstyle::mediumTitle(this);
    titleFont.setWeight(QFont::DemiBold);
    m_title->setFont(titleFont);

    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(10);
    m_spinner->hide();
    m_actions->setContentsMargins(0, 0, 0, 0);
    m_actions->setSpacing(8);
    m_actions->addWidget(m_spinner);
    // The stretch keeps the spinner at the left; addAction appends behind it, so buttons line up
    // at the right in the order they are added.
    m_actions->addStretch(1);

    // The widgets and layouts above were made without a parent; joining this column makes them
    // part of the dialog.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 16);
    column->setSpacing(14);
    column->addWidget(m_title);
    column->addLayout(m_body, 1);
    column->addLayout(m_actions);
}

QString DialogFrame::title() const
{
    return m_title->text();
}

void DialogFrame::addAction(QWidget *button)
{
    m_actions->addWidget(button);
}

void DialogFrame::setBusy(bool busy)
{
    m_spinner->setVisible(busy);
}

bool DialogFrame::isBusy() const
{
    return m_spinner->isVisible();
}

QSize DialogFrame::sizeHint() const
{
    // The width is raised to the largest allowed and the height follows the content, up to the
    // maximum. With a limit of 400 by 300, content of 250 by 340 gives 400 by 300.
    const QSize wanted = QDialog::sizeHint().expandedTo({m_maxSize.width(), 0});
    return wanted.boundedTo(maximumSize());
}

void DialogFrame::growToFit()
{
    if (!layout())
        return;
    // Applies pending layout changes first, so that the heights below are current.
    layout()->activate();
    // Wrapped text needs more height the narrower it is, so the height is asked for at the present
    // width.
    const int wanted = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width())
                                                     : layout()->totalSizeHint().height();
    // Only ever grows the dialog; a smaller need leaves the height alone.
    if (wanted > height())
        resize(width(), qMin(wanted, maximumHeight()));
}

} // namespace dexaro
