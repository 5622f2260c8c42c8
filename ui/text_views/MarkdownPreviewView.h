#pragma once

#include "app/pages/ToolPage.h"

#include <QTimer>
#include <QWidget>

namespace dexaro {

class AdaptiveSplit;
class CheckLabel;
class CopyButton;
class InputPane;
class MarkdownBrowser;
class TextController;

// The Markdown preview page: the source beside its live rendering, with
// "Copy HTML" for the standard HTML of the document. The copy is safe to paste
// into a page (raw HTML as text, no script links) unless "Keep raw HTML" is on.
class MarkdownPreviewView : public QWidget, public SavableInputs
{
    Q_OBJECT
public:
    static const QString sample;
    static constexpr qsizetype largeDocument = 20000;
    static constexpr int largeDocumentDelayMs = 250;

    explicit MarkdownPreviewView(QWidget *parent = nullptr);

    QMap<QString, SavableField> savableFields() override;

    TextController *controller() const { return m_input; }
    InputPane *inputPane() const { return m_pane; }
    MarkdownBrowser *browser() const { return m_browser; }
    CopyButton *copyHtmlButton() const { return m_copy; }
    CheckLabel *keepRawHtmlBox() const { return m_keepRawHtml; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    TextController *m_input;
    InputPane *m_pane;
    MarkdownBrowser *m_browser;
    CopyButton *m_copy;
    CheckLabel *m_keepRawHtml;
    QTimer m_renderTimer;
};

} // namespace dexaro
