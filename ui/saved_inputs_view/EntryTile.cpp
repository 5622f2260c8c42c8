/*
 * Shows one saved input as a clickable row and reports what the user wants done with it. The row
 * holds its own copy of the entry and sends that copy along with its load and delete signals; it
 * loads and deletes nothing itself. Mouse and keyboard both lead to the same load signal, while
 * the delete button has its own.
 */
#include "ui/saved_inputs_view/EntryTile.h"

#include "app/theme/Palette.h"
#include "core/timestamp/DatePattern.h"
#include "ui/kit/components/ByteCount.h"
#include "ui/kit/components/ElidedLabel.h"
#include "ui/kit/components/KitButton.h"
#include "ui/kit/components/KitStyle.h"
#include "ui/kit/editor/CodeStyle.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace dexaro {
namespace {

constexpr char16_t deleteGlyph = 0xE92E;

} // namespace

EntryTile::EntryTile(const SavedInput &entry, QWidget *parent)
    : QWidget(parent)
    , m_entry(entry)
    , m_subtitle(new ElidedLabel(subtitleOf(entry)))
    , m_delete(new KitButton(QStringLiteral("Delete"), deleteGlyph, KitButton::Look::icon))
{
    setObjectName(QStringLiteral("entryTile"));
    setCursor(Qt::PointingHandCursor);
    // The background appears only under the mouse or with the focus, so the row must be repainted
    // when the mouse enters or leaves.
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(entry.name);

    auto *title = new ElidedLabel(entry.name);
    QFont titleFont = font();
    titleFont.setPixelSize(14);
    titleFont.setWeight(QFont::Medium);
    title->setFont(titleFont);
    QFont subtitleFont = codeFont(12.0);
    m_subtitle->setFont(subtitleFont);
    m_subtitle->setMuted(true);

    auto *texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(2);
    texts->addWidget(title);
    texts->addWidget(m_subtitle);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 6, 8);
    row->setSpacing(8);
    // The stretch of 1 gives the texts all spare width, which keeps the delete button at the right
    // edge.
    row->addLayout(texts, 1);
    row->addWidget(m_delete, 0, Qt::AlignVCenter);

    connect(m_delete, &QAbstractButton::clicked, this, [this] { emit deleteRequested(m_entry); });
    kitstyle::followTheme(this);
}

QString EntryTile::subtitle() const
{
    return m_subtitle->text();
}

QString EntryTile::subtitleOf(const SavedInput &entry)
{
    QStringList parts{datePattern::format(entry.savedAt.toLocalTime(), QStringLiteral("d MMM y, HH:mm"))};
    // A part with nothing to tell is left out along with its separator: a length of 0 and the
    // preview "abc" give the time, a dot and "abc".
    if (entry.length >= 1)
        parts << byteCount(entry.length);
    if (!entry.preview.isEmpty())
        parts << entry.preview;
    return parts.join(QStringLiteral(" · "));
}

void EntryTile::paintEvent(QPaintEvent *)
{
    // An idle row paints no background of its own, so whatever lies behind it shows.
    if (!underMouse() && !hasFocus())
        return;
    const Palette &palette = Palette::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(hasFocus() ? QPen(palette.accent, 1) : Qt::NoPen);
    painter.setBrush(palette.subtle);
    // The half-pixel inset centres the 1 wide focus line on whole pixels, which keeps it sharp and
    // inside the row.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

void EntryTile::mouseReleaseEvent(QMouseEvent *event)
{
    // Letting go outside the row cancels the click. The base call still runs after the signal, so
    // a receiver that removes the row should use deleteLater and not delete it on the spot.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit loadRequested(m_entry);
    QWidget::mouseReleaseEvent(event);
}

void EntryTile::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        emit loadRequested(m_entry);
        // The event stays accepted and goes no further; otherwise Enter would travel up to a
        // surrounding dialog and could press its default button.
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace dexaro
