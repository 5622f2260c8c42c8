#pragma once

#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QStringList>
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
//
// Short texts render at once. From piecewiseFrom units on, the HTML is made
// on a worker thread and comes back in small pieces, which are laid out a few
// at a time, only as far as the view has been scrolled (and a screen beyond),
// so no step holds the window for long whatever the size of the text.
class MarkdownBrowser : public QTextBrowser
{
    Q_OBJECT
public:
    using UrlOpener = std::function<void(const QUrl &)>;

    static constexpr qsizetype piecewiseFrom = 20000;

    explicit MarkdownBrowser(QWidget *parent = nullptr);
    ~MarkdownBrowser() override;

    // Shows the Markdown text, keeping the scroll position.
    void setMarkdown(const QString &markdown);
    QString markdown() const { return m_markdown; }
    // False while a long text is still converting or has pieces to lay out
    // that the view has reached.
    bool isSettled() const;

    // What opens an address; tests install their own (nullptr: the system's).
    static void setUrlOpener(UrlOpener opener);

    QVariant loadResource(int type, const QUrl &name) override;

private:
    void openLink(const QUrl &url);
    void restyle();
    void render();
    void showPieces(const QStringList &pieces);
    void replaceDocument();
    void layOutPieces();
    bool needsMoreContent() const;

    QString m_markdown;
    quint64 m_generation = 0;
    QFutureWatcher<QStringList> *m_converting = nullptr;
    QStringList m_pieces; // laid out up to m_nextPiece
    qsizetype m_nextPiece = 0;
    int m_keepScroll = -1; // where the view stood before the text changed
    bool m_layoutQueued = false;
    bool m_layingOut = false;
    bool m_replacing = false; // the scroll bar moves while documents are swapped
};

} // namespace dexaro
