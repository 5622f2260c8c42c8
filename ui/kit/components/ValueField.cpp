/*
 * Puts a line edit into a themed column with a note below and a slot for a trailing control, and
 * lets a formatter colour its text. The colours travel to the edit as input method events sent by
 * refreshFormats(), so eventFilter() has to tell these from real ones and hold formatting back
 * while the user composes. The text and cursor last formatted are remembered, which spares a
 * second pass when both change together.
 */
#include "ui/kit/components/ValueField.h"

#include "ui/kit/components/Hint.h"
#include "ui/kit/components/KitButton.h"
#include "ui/kit/components/KitStyle.h"
#include "ui/kit/editor/CodeStyle.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace dexaro {

ValueField::ValueField(const QString &hint, QWidget *parent)
    : QWidget(parent)
    , m_edit(new QLineEdit)
    , m_note(new Hint)
{
    m_edit->setFont(codeFont(13.0));
    m_edit->setPlaceholderText(hint);
    m_edit->setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    m_edit->setMinimumHeight(32);
    m_note->hide();

    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(m_edit, 1);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addLayout(row);
    column->addWidget(m_note);

    connect(m_edit, &QLineEdit::textChanged, this, &ValueField::textChanged);
    kitstyle::followTheme(m_edit, [this] {
        const Palette &p = Palette::current();
        m_edit->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %3;"
                                             " border-radius: 8px; padding: 6px 10px;"
                                             " selection-background-color: %4; selection-color: %2; }"
                                             "QLineEdit:focus { border-color: %5; }")
                                  .arg(kitstyle::css(p.field), kitstyle::css(p.text), kitstyle::css(p.border),
                                       kitstyle::css(p.selection), kitstyle::css(p.accent)));
        // The style sheet sets no placeholder colour, so it goes in through the palette.
        QPalette colours = m_edit->palette();
        colours.setColor(QPalette::PlaceholderText, p.muted);
        m_edit->setPalette(colours);
    });
}

QString ValueField::text() const
{
    return m_edit->text();
}

void ValueField::setText(const QString &text)
{
    m_edit->setText(text);
}

void ValueField::setNote(const QString &note)
{
    m_note->setText(note);
    m_note->setVisible(!note.isEmpty());
}

QString ValueField::note() const
{
    return m_note->text();
}

// Replaces the trailing control; null just empties the slot. The replaced control is deleted by
// the field, so callers must not go on using it.
void ValueField::setTrailing(QWidget *trailing)
{
    // Relies on the constructor adding the row to the column first; an item placed above it would
    // make these casts wrong.
    auto *row = static_cast<QHBoxLayout *>(static_cast<QVBoxLayout *>(layout())->itemAt(0)->layout());
    if (m_trailing) {
        row->removeWidget(m_trailing);
        // Deferred, so a control can be replaced from a handler of its own signal.
        m_trailing->deleteLater();
    }
    m_trailing = trailing;
    if (trailing) {
        const QSize wanted = trailing->sizeHint().expandedTo(trailing->minimumSizeHint());
        // At least 32 by 32, as high as the edit's minimum: a control that wants 48 by 28 gets 48
        // by 32.
        trailing->setMinimumSize(std::max(32, wanted.width()), std::max(32, wanted.height()));
        row->addWidget(trailing);
    }
}

// The filter and connections are set up when no formatter is present yet; replacing one formatter
// by another keeps them and only formats again.
void ValueField::setFormatter(Formatter formatter)
{
    if (!m_formatter) {
        m_edit->installEventFilter(this);
        // Typing changes the text and then the cursor: format once for both.
        auto changed = [this] {
            if (m_edit->text() != m_formattedText || m_edit->cursorPosition() != m_formattedCursor)
                refreshFormats();
        };
        connect(m_edit, &QLineEdit::textChanged, this, changed);
        connect(m_edit, &QLineEdit::cursorPositionChanged, this, changed);
        // A theme change leaves text and cursor as they were, so the comparison in `changed` would
        // skip it; this calls refreshFormats() directly.
        kitstyle::followTheme(m_edit, [this] { refreshFormats(); });
    }
    m_formatter = std::move(formatter);
    refreshFormats();
}

void ValueField::refreshFormats()
{
    if (!m_formatter || m_composing)
        return;
    // QLineEdit shows formats only as input method attributes: an event with
    // neither preedit nor commit text changes nothing else. Its positions are
    // relative to the cursor.
    const int cursor = m_edit->cursorPosition();
    // Recorded before the event is sent: a change signal raised while the edit handles it then
    // finds nothing new and does not start another pass.
    m_formattedText = m_edit->text();
    m_formattedCursor = cursor;
    QList<QInputMethodEvent::Attribute> attributes;
    // With the cursor at 5, a range that starts at 2 is sent with start -3.
    for (const QTextLayout::FormatRange &range : m_formatter(m_edit->text(), cursor))
        attributes.append({QInputMethodEvent::TextFormat, range.start - cursor, range.length, range.format});
    QInputMethodEvent event(QString(), attributes);
    m_applyingFormats = true;
    QCoreApplication::sendEvent(m_edit, &event);
    m_applyingFormats = false;
}

bool ValueField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && event->type() == QEvent::InputMethod && !m_applyingFormats) {
        const bool composing = !static_cast<QInputMethodEvent *>(event)->preeditString().isEmpty();
        // The composition has ended, but a filter sees the event before the edit does, so
        // formatting now would work on the old text. By the time the timer fires m_composing is
        // false and refreshFormats() no longer returns early.
        if (m_composing && !composing)
            QTimer::singleShot(0, this, [this] { refreshFormats(); }); // once the edit has taken the commit
        m_composing = composing;
    }
    return QWidget::eventFilter(watched, event);
}

KitButton *ValueField::button(const QString &label, QWidget *parent)
{
    return new KitButton(label, parent);
}

} // namespace dexaro
