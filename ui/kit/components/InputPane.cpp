#include "ui/kit/components/InputPane.h"

#include "core/errors/ToolException.h"
#include "ui/kit/components/ByteCount.h"
#include "ui/kit/components/Hint.h"
#include "ui/kit/components/KitButton.h"
#include "ui/kit/components/KitStyle.h"
#include "ui/kit/components/ShowError.h"
#include "ui/kit/editor/CodeField.h"
#include "ui/kit/editor/TextController.h"
#include "ui/kit/editor/TextStatusLine.h"
#include "ui/kit/editor/TextViewer.h"
#include "ui/kit/files/Files.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <limits>

namespace dexaro {

InputPane::InputPane(const QString &title, TextController *controller, const QString &sample, QWidget *parent)
    : Pane(title, parent)
    , m_controller(controller)
    , m_sample(sample)
    , m_editor(new CodeField(controller))
    , m_viewer(new TextViewer)
    , m_largeHint(new Hint)
    , m_stack(new QStackedWidget)
    , m_largeView(new QWidget)
    , m_open(new KitButton(QStringLiteral("Open file"), glyph::folderOpen, KitButton::Look::icon))
    , m_sampleButton(new KitButton(QStringLiteral("Sample")))
    , m_clear(new KitButton(QStringLiteral("Clear")))
    , m_editAnywayButton(new KitButton(QStringLiteral("Edit anyway")))
    , m_status(new TextStatusLine)
{
    m_open->setObjectName(QStringLiteral("openFile"));
    m_sampleButton->setObjectName(QStringLiteral("sample"));
    m_clear->setObjectName(QStringLiteral("clear"));
    m_editAnywayButton->setObjectName(QStringLiteral("editAnyway"));
    addHeaderAction(m_open);
    addHeaderAction(m_sampleButton);
    addHeaderAction(m_clear);

    m_editor->setHint(QStringLiteral("Type or paste here, open a file, or try the sample."));
    m_editor->setDetachLimit(largeInput);

    auto *largeRow = new QHBoxLayout;
    largeRow->setContentsMargins(0, 0, 0, 0);
    largeRow->addWidget(m_largeHint, 1);
    largeRow->addWidget(m_editAnywayButton);
    auto *largeColumn = new QVBoxLayout(m_largeView);
    largeColumn->setContentsMargins(0, 0, 0, 0);
    largeColumn->setSpacing(6);
    largeColumn->addLayout(largeRow);
    largeColumn->addWidget(m_viewer, 1);

    m_stack->addWidget(m_editor);
    m_stack->addWidget(m_largeView);
    setBody(m_stack);
    m_status->setController(controller);
    setFooter(m_status);

    connect(m_open, &QAbstractButton::clicked, this, &InputPane::openFile);
    connect(m_sampleButton, &QAbstractButton::clicked, this, [this] { m_controller->setText(m_sample); });
    connect(m_clear, &QAbstractButton::clicked, this, [this] { m_controller->clear(); });
    connect(m_editAnywayButton, &QAbstractButton::clicked, this, [this] { setEditAnyway(true); });
    connect(controller, &TextController::textChanged, this, &InputPane::refresh);
    refresh();
}

bool InputPane::showsViewer() const
{
    return m_stack->currentWidget() == m_largeView;
}

void InputPane::setEditAnyway(bool on)
{
    m_editAnyway = on;
    m_editor->setDetachLimit(on ? std::numeric_limits<qsizetype>::max() : largeInput);
    refresh();
    if (on)
        m_editor->setFocus();
}

void InputPane::refresh()
{
    const QString &text = m_controller->text();
    m_clear->setEnabled(!text.isEmpty());
    if (text.size() < largeInput && m_editAnyway) {
        m_editAnyway = false;
        m_editor->setDetachLimit(largeInput);
    }
    const bool large = text.size() >= largeInput && !m_editAnyway;
    if (large) {
        m_largeHint->setText(
            QStringLiteral("Large input (%1), shown read-only for speed.").arg(byteCount(text.size())));
        if (m_viewer->text().constData() != text.constData() || m_viewer->text().size() != text.size())
            m_viewer->setText(text);
        m_stack->setCurrentWidget(m_largeView);
    } else {
        if (!m_viewer->text().isEmpty())
            m_viewer->setText(QString());
        m_stack->setCurrentWidget(m_editor);
    }
}

void InputPane::openFile()
{
    QPointer<InputPane> self(this);
    try {
        const std::optional<DecodedText> file = files::pickTextFile(this);
        if (!file || !self)
            return;
        m_controller->setText(file->text);
        if (file->replacedBytes > 0)
            showError(this, replacedBytesMessage(file->replacedBytes));
    } catch (...) {
        if (self)
            showError(this,
                      QStringLiteral("Couldn't open the file: ") + errorMessage(std::current_exception()));
    }
}

} // namespace dexaro
