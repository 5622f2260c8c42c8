/*
 * Puts text on the clipboard when clicked and shows a timed confirmation. The copied flag, the
 * fixed text and the optional source feed refresh(), which sets the enabled state, glyph and
 * label; a single-shot timer clears the flag and refreshes again.
 */
#include "ui/kit/components/CopyButton.h"

#include "ui/kit/components/KitStyle.h"
#include "ui/kit/files/PlatformServices.h"

namespace dexaro {

CopyButton::CopyButton(const QString &label, QWidget *parent)
    : KitButton(label, glyph::copy, Look::iconText, parent)
    , m_baseLabel(label)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(feedbackMs);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_copied = false;
        refresh();
    });
    connect(this, &QAbstractButton::clicked, this, &CopyButton::copy);
    refresh();
}

void CopyButton::setCopyText(const QString &text)
{
    m_text = text;
    refresh();
}

void CopyButton::setTextSource(TextSource source)
{
    m_source = std::move(source);
    refresh();
}

void CopyButton::setIconOnly(bool iconOnly)
{
    setLook(iconOnly ? Look::icon : Look::iconText);
}

void CopyButton::copy()
{
    // A source result that is present but empty is copied as it is; the fixed text stands in just
    // for nullopt.
    std::optional<QString> text = m_source ? m_source() : std::nullopt;
    PlatformServices::instance().setClipboardText(text ? *text : m_text);
    m_copied = true;
    m_timer.start();
    refresh();
}

void CopyButton::refresh()
{
    setEnabled(!m_text.isEmpty() || bool(m_source));
    setGlyph(m_copied ? glyph::check : glyph::copy);
    setLabel(m_copied ? QStringLiteral("Copied") : m_baseLabel);
}

} // namespace dexaro
