/*
 * Builds the result side of a page on Pane: the output text is the body, the spinner and two
 * buttons are header actions and the status line is the footer. setText gives the same text to the
 * output and the copy button and keeps it for save. The setters for the text, the busy flag and
 * the save target end in refresh, which derives the controls' state from those fields.
 */
#include "ui/kit/components/OutputPane.h"

#include "ui/kit/components/CopyButton.h"
#include "ui/kit/components/KitStyle.h"
#include "ui/kit/components/ShowError.h"
#include "ui/kit/components/SmallSpinner.h"
#include "ui/kit/editor/CodeField.h"
#include "ui/kit/editor/OutputText.h"
#include "ui/kit/editor/TextStatusLine.h"
#include "ui/kit/files/Files.h"

#include <QPointer>

namespace dexaro {

OutputPane::OutputPane(const QString &title, QWidget *parent)
    : Pane(title, parent)
    , m_output(new OutputText)
    , m_spinner(new SmallSpinner)
    , m_save(new KitButton(QStringLiteral("Save to file"), glyph::save, KitButton::Look::icon))
    , m_copy(new CopyButton(QStringLiteral("Copy")))
    , m_status(new TextStatusLine)
{
    m_save->setObjectName(QStringLiteral("saveToFile"));
    m_copy->setObjectName(QStringLiteral("copy"));
    addHeaderAction(m_spinner);
    addHeaderAction(m_save);
    addHeaderAction(m_copy);
    setBody(m_output);
    // Counts the output's document: large outputs are counted on a worker.
    m_status->setController(m_output->field()->controller(), false);
    setFooter(m_status);
    connect(m_save, &QAbstractButton::clicked, this, &OutputPane::save);
    m_save->hide();
    m_spinner->hide();
    refresh();
}

void OutputPane::setText(const QString &text)
{
    m_text = text;
    m_output->setText(text);
    m_copy->setCopyText(text);
    refresh();
}

void OutputPane::setBusy(bool busy)
{
    m_busy = busy;
    refresh();
}

void OutputPane::setSaveTarget(std::optional<SaveTarget> target)
{
    m_target = std::move(target);
    refresh();
}

void OutputPane::setTokenizer(Tokenizer tokenizer)
{
    m_output->setTokenizer(std::move(tokenizer));
}

void OutputPane::refresh()
{
    m_spinner->setVisible(m_busy);
    m_save->setVisible(m_target.has_value());
    // Without a target the button is hidden; with a target but no text it is shown disabled.
    m_save->setEnabled(!m_text.isEmpty());
    m_output->setHint(m_busy ? QString() : QStringLiteral("The result appears here."));
}

void OutputPane::save()
{
    // save is a public slot and can be called without the button, so it checks the same conditions
    // itself.
    if (!m_target || m_text.isEmpty())
        return;
    const QString type =
        m_target->extension == u"json" ? QStringLiteral("application/json") : QStringLiteral("text/plain");
    // The pane may be destroyed while saveBytes runs; self is then null and the error is not
    // shown.
    QPointer<OutputPane> self(this);
    const std::optional<QString> error =
        files::saveBytes(this, m_text.toUtf8(), m_target->extension, type, m_target->name);
    if (error && self)
        showError(this, *error);
}

} // namespace dexaro
