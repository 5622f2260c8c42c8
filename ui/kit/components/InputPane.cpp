/*
 * Joins an editor, header buttons and a status line around one shared TextController. Sample,
 * Clear and opened files change the text through the controller, whose textChanged signal leads
 * back to refresh(), where the length alone decides the button and read-only states. A file takes
 * a longer path: openFile() asks for it, openPath() reads it on a worker, and the finished handler
 * puts the text into the controller on the UI thread. m_editAnyway holds the user's override for
 * large text, and m_openGeneration tells the newest open from older ones.
 */
#include "ui/kit/components/InputPane.h"

#include "core/errors/ToolException.h"
#include "ui/kit/components/ByteCount.h"
#include "ui/kit/components/Hint.h"
#include "ui/kit/components/KitButton.h"
#include "ui/kit/components/KitStyle.h"
#include "ui/kit/components/ShowError.h"
#include "ui/kit/editor/CodeField.h"
#include "ui/kit/editor/TextController.h"
#include "ui/kit/editor/TextDocument.h"
#include "ui/kit/editor/TextStatusLine.h"
#include "ui/kit/files/Files.h"

#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace dexaro {

InputPane::InputPane(const QString &title, TextController *controller, const QString &sample, QWidget *parent)
    : Pane(title, parent)
    , m_controller(controller)
    , m_sample(sample)
    , m_editor(new CodeField(controller))
    , m_largeHint(new Hint)
    , m_largeRow(new QWidget)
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

    auto *largeRow = new QHBoxLayout(m_largeRow);
    largeRow->setContentsMargins(0, 0, 0, 0);
    largeRow->addWidget(m_largeHint, 1);
    largeRow->addWidget(m_editAnywayButton);
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(m_largeRow);
    column->addWidget(m_editor, 1);
    // Starts hidden to match m_readOnlyLarge being false, because refresh() touches the row only
    // when that flag flips.
    m_largeRow->hide();

    setBody(body);
    m_status->setController(controller);
    m_status->setLineEndingsConvertible(true);
    setFooter(m_status);

    connect(m_open, &QAbstractButton::clicked, this, &InputPane::openFile);
    // The sample is read at the click, so one given later through setSample() is used.
    connect(m_sampleButton, &QAbstractButton::clicked, this, [this] { m_controller->setText(m_sample); });
    connect(m_clear, &QAbstractButton::clicked, this, [this] { m_controller->clear(); });
    connect(m_editAnywayButton, &QAbstractButton::clicked, this, [this] { setEditAnyway(true); });
    connect(controller, &TextController::textChanged, this, &InputPane::refresh);
    // The controller may already hold text, so the first state is set without waiting for a
    // change.
    refresh();
}

void InputPane::setEditAnyway(bool on)
{
    m_editAnyway = on;
    refresh();
    // The clicked button has just been hidden with its row, so focus moves to the text the user
    // wants to edit.
    if (on)
        m_editor->setFocus(Qt::OtherFocusReason);
}

void InputPane::refresh()
{
    // Only the length: the text itself is never read here.
    const qsizetype length = m_controller->document()->length();
    m_clear->setEnabled(length > 0);
    // The override lasts until the text drops below the limit. Cut from 500000 to 450000 units it
    // stays editable; after a clear, pasting 500000 again shows it read-only.
    if (length < largeInput)
        m_editAnyway = false;
    const bool large = length >= largeInput && !m_editAnyway;
    if (large)
        m_largeHint->setText(
            QStringLiteral("Large input (%1), shown read-only for speed.").arg(byteCount(length)));
    // The hint above follows every length change, but the row and the editor are switched only
    // when the state flips.
    if (large != m_readOnlyLarge) {
        m_readOnlyLarge = large;
        m_largeRow->setVisible(large);
        m_editor->setReadOnly(large);
    }
}

void InputPane::openFile()
{
    // The pane may be destroyed while the dialog is open, so `self` is checked before either path
    // below uses `this`.
    QPointer<InputPane> self(this);
    std::optional<QString> path;
    try {
        path = files::pickTextFilePath(this);
    } catch (...) {
        if (self)
            showError(this,
                      QStringLiteral("Couldn't open the file: ") + errorMessage(std::current_exception()));
        return;
    }
    if (path && self)
        openPath(*path);
}

void InputPane::openPath(const QString &path)
{
    // Reading and decoding a large file takes a while: off the UI thread,
    // and only the newest open is applied.
    struct Opened
    {
        DecodedText file;
        QString error;
    };
    // Each open takes the next number and keeps a copy. If open 1 finishes after open 2 has
    // started, 1 no longer matches and its result is dropped; the read itself is not cancelled.
    const quint64 generation = ++m_openGeneration;
    auto *watcher = new QFutureWatcher<Opened>(this);
    connect(watcher, &QFutureWatcher<Opened>::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        if (generation != m_openGeneration)
            return;
        const Opened opened = watcher->result();
        if (!opened.error.isEmpty()) {
            showError(this, QStringLiteral("Couldn't open the file: ") + opened.error);
            return;
        }
        // The text is applied even when some bytes had to be replaced; the message then follows as
        // a notice.
        m_controller->setText(opened.file.text);
        if (opened.file.replacedBytes > 0)
            showError(this, replacedBytesMessage(opened.file.replacedBytes));
        emit fileOpened();
    });
    // The future is set after connecting, so a quick read can't finish unnoticed. The worker gets
    // its own copy of the path and never touches the pane.
    watcher->setFuture(QtConcurrent::run([path] {
        Opened opened;
        // A failure travels back as text, so result() has no exception to rethrow on the UI
        // thread.
        try {
            opened.file = files::readTextFile(path);
        } catch (...) {
            opened.error = errorMessage(std::current_exception());
        }
        return opened;
    }));
}

} // namespace dexaro
