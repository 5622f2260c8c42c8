#pragma once

#include <QTextBrowser>

#include <functional>

namespace dexaro {

// Whether a link of the preview may be opened: only absolute http, https
// and mailto addresses. Relative links, file:, javascript: and custom
// schemes never are.
bool isOpenableLink(const QUrl &url);

// The rendered Markdown. It never fetches anything: remote images arrive as
// their alt text, the only resources are colour swatches and embedded
// data: images. Links go to the system's browser when isOpenableLink allows.
class MarkdownBrowser : public QTextBrowser
{
    Q_OBJECT
public:
    using UrlOpener = std::function<void(const QUrl &)>;

    explicit MarkdownBrowser(QWidget *parent = nullptr);

    // Shows the Markdown text, keeping the scroll position.
    void setMarkdown(const QString &markdown);
    QString markdown() const { return m_markdown; }

    // What opens an address; tests install their own (nullptr: the system's).
    static void setUrlOpener(UrlOpener opener);

    QVariant loadResource(int type, const QUrl &name) override;

private:
    void openLink(const QUrl &url);
    void restyle();
    void render();

    QString m_markdown;
};

} // namespace dexaro
