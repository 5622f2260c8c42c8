/*
 * Holds a Markdown source beside its rendering and keeps the two in step. An edit of the shared
 * m_input either renders at once or restarts m_renderTimer, depending on the document's length,
 * and both routes hand the browser the text as it stands at that moment. "Copy HTML" does not read
 * the browser: it converts the source separately, so the copy and the preview are two outputs of
 * one text.
 */
#include "ui/text_views/MarkdownPreviewView.h"

#include "core/text_tools/MarkdownTools.h"
#include "ui/kit/Kit.h"
#include "ui/text_views/MarkdownBrowser.h"

#include <QVBoxLayout>

namespace dexaro {

const QString MarkdownPreviewView::sample = QStringLiteral(
    "# Release notes\n"
    "\n"
    "Dexaro turns **everyday chores** into *one-click* tools, ~~no browser tabs~~ all **_offline_**.\n"
    "Read more on the [website](https://dexaro.app/) or see <https://dexaro.app/support.html>.\n"
    "\n"
    "## What's inside\n"
    "\n"
    "1. Data\n"
    "   - JSON viewer, formatter and diff\n"
    "   - SQL formatter\n"
    "2. Encoding\n"
    "   - Base64, URL and `\\uXXXX` escapes\n"
    "   - Character Inspector\n"
    "3. Images and QR codes\n"
    "\n"
    "### Checklist\n"
    "\n"
    "- [x] Works offline\n"
    "- [x] Light and dark themes\n"
    "- [ ] Your favourite tool next\n"
    "\n"
    "## Example\n"
    "\n"
    "```python\n"
    "tools = [\"json\", \"hash\", \"cron\"]\n"
    "\n"
    "if __name__ == \"__main__\":\n"
    "    print(\"Dexaro has\", len(tools), \"tools\")\n"
    "```\n"
    "\n"
    "| Tool | Category | Offline |\n"
    "|:-----|:--------:|--------:|\n"
    "| JSON Diff | Data | yes |\n"
    "| Hash Generator | Encoding | yes |\n"
    "| Cron Parser | Time | yes |\n"
    "\n"
    "> **Tip:** press `\u2318,` to open Settings.\n"
    ">\n"
    "> > Nested quotes work too.\n"
    "\n"
    "---\n"
    "\n"
    "That's all. Happy hacking!\n");

MarkdownPreviewView::MarkdownPreviewView(QWidget *parent)
    : QWidget(parent)
    , m_input(new TextController(sample, this))
{
    m_pane = new InputPane(QStringLiteral("Markdown"), m_input, sample, this);

    auto *preview = new Pane(QStringLiteral("Preview"), this);
    m_copy = new CopyButton(QStringLiteral("Copy HTML"), preview);
    m_copy->setObjectName(QStringLiteral("copyHtml"));
    m_keepRawHtml = new CheckLabel(QStringLiteral("Keep raw HTML"), false, preview);
    m_keepRawHtml->setObjectName(QStringLiteral("keepRawHtml"));
    m_keepRawHtml->setToolTip(
        QStringLiteral("Copy raw HTML and every link as written, for documents you trust"));
    // The callback reads the text and the check box when it is called, so ticking the box needs no
    // signal of its own.
    m_copy->setTextSource([this]() -> std::optional<QString> {
        return MarkdownTools::toHtml(m_input->text(), MarkdownTools::Flavor::standard,
                                     m_keepRawHtml->isChecked() ? MarkdownTools::RawHtml::kept
                                                                : MarkdownTools::RawHtml::escaped);
    });
    preview->addHeaderAction(m_keepRawHtml);
    preview->addHeaderAction(m_copy);
    m_browser = new MarkdownBrowser(preview);
    m_browser->setObjectName(QStringLiteral("markdownPreview"));
    preview->setBody(new OutlinedBox(m_browser, 8, 0, preview));

    auto *split = new AdaptiveSplit(m_pane, preview, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(split);

    // Short documents render on every keystroke; long ones once typing
    // pauses, since laying out a long rich text takes longer than a keystroke.
    m_renderTimer.setSingleShot(true);
    // Starting a running timer begins its interval again, so keys pressed 100 ms apart keep
    // postponing the render until 250 ms after the last one.
    m_renderTimer.setInterval(largeDocumentDelayMs);
    connect(&m_renderTimer, &QTimer::timeout, this, [this] { m_browser->setMarkdown(m_input->text()); });
    connect(m_input, &TextController::textChanged, this, [this] {
        if (m_input->document()->length() < largeDocument) {
            // Cancels a render still pending from when the text was long; otherwise cutting it
            // below the limit would render the same short text twice.
            m_renderTimer.stop();
            m_browser->setMarkdown(m_input->text());
        } else {
            m_renderTimer.start();
        }
    });
    // The sample went in before textChanged was connected, so the first render has to be asked for
    // here.
    m_browser->setMarkdown(m_input->text());
}

// Measured at each show rather than once in the constructor, so the minimum follows the font and
// style in force by then.
void MarkdownPreviewView::showEvent(QShowEvent *event)
{
    // The header may squeeze the button; its label must stay whole.
    m_copy->setMinimumWidth(m_copy->sizeHint().width() + 12);
    QWidget::showEvent(event);
}

// Only the source text is offered for saving; the "Keep raw HTML" choice is not among the fields.
QMap<QString, SavableField> MarkdownPreviewView::savableFields()
{
    return {{QStringLiteral("input"), m_input->savable()}};
}

// Constructed during static initialisation, which registers the factory; a page exists only once
// the factory is called.
static const ToolPageRegistration registration(Tool::markdown, [](QWidget *parent) {
    return new MarkdownPreviewView(parent);
});

} // namespace dexaro
