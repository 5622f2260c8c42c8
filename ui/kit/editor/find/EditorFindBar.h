#pragma once

#include "ui/kit/editor/HighlightController.h"
#include "ui/kit/editor/find/TextSearch.h"

#include <QFrame>
#include <QPointer>

class QLabel;
class QLineEdit;
class QTimer;
class QToolButton;

namespace dexaro {

class CodeField;
class TextSearchRunner;

// The find / replace / go-to-line bar of one editor: laid over the top
// right of the field, hidden until Ctrl+F, Ctrl+H or Ctrl+G. Matches are
// shown through the field's highlight controller (the page's own
// highlights come back when the bar closes); replacing goes through the
// field's text, so one "Replace all" is one undo step.
class EditorFindBar : public QFrame
{
    Q_OBJECT
public:
    enum class Mode { find, replace, goToLine };

    // Creates the bar of `field` (once; later calls return the same bar).
    static EditorFindBar *attach(CodeField *field);
    // The bar attached to `field`, or nullptr.
    static EditorFindBar *of(const CodeField *field);

    void open(Mode mode);
    // Hides the bar, clears the match highlights and gives focus back to the field.
    void close();
    Mode mode() const { return m_mode; }

    SearchQuery query() const;
    void setQuery(const SearchQuery &query);
    void setReplacement(const QString &replacement);

    // Selects the next (or previous) match after the caret, wrapping around.
    void findNext(bool backwards = false);
    // Replaces the selected match (or finds one first) and moves on.
    void replaceCurrent();
    void replaceAll();
    // "12" or "12:5" (1-based); false when the entry is not a position.
    bool goToLine(const QString &entry);

    // Matches of the last finished search.
    const QList<HighlightRange> &matches() const { return m_matches; }
    bool isSearching() const;
    // The count as shown: "3 of 12", "12 matches", "No results" ...
    QString countText() const;

    QLineEdit *findEdit() const { return m_findEdit; }
    QLineEdit *replaceEdit() const { return m_replaceEdit; }
    QLineEdit *lineEdit() const { return m_lineEdit; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    struct SpanEdit
    {
        qsizetype from = -1;
        qsizetype to = -1;
        QString with;
    };

    explicit EditorFindBar(CodeField *field);
    void applyReplaceAll(const SpanEdit &edit, quint64 revision);

    void buildRows();
    void restyle();
    void placeOverField();
    void watchField();
    void searchSoon(bool queryChanged);
    void searchNow();
    void onSearchFinished(const SearchResult &result, const QString &text, const SearchQuery &query);
    void showMatches();
    void refreshCount();
    qsizetype currentMatch() const;
    bool matchesAreCurrent() const;
    void selectMatch(qsizetype index);
    bool handleKey(QObject *watched, QKeyEvent *key);

    CodeField *m_field;
    TextSearchRunner *m_runner;
    QTimer *m_debounce;
    Mode m_mode = Mode::find;
    bool m_jumpOnResult = false;

    QList<HighlightRange> m_matches;
    bool m_truncated = false;
    QString m_error;
    QString m_searchedText; // the snapshot the matches belong to
    quint64 m_searchedRevision = 0;
    quint64 m_pendingRevision = 0;
    bool m_hasResult = false;
    QPointer<QObject> m_watchedDocument;
    QMetaObject::Connection m_textWatch;
    QMetaObject::Connection m_selectionWatch;

    // The page's own highlights, put back when the bar closes.
    QList<HighlightRange> m_savedRanges;
    QString m_savedText;
    int m_ownGeneration = -1;

    QWidget *m_findRow = nullptr;
    QWidget *m_replaceRow = nullptr;
    QWidget *m_lineRow = nullptr;
    QLineEdit *m_findEdit = nullptr;
    QLineEdit *m_replaceEdit = nullptr;
    QLineEdit *m_lineEdit = nullptr;
    QLabel *m_count = nullptr;
    QLabel *m_lineNote = nullptr;
    QToolButton *m_caseButton = nullptr;
    QToolButton *m_wordButton = nullptr;
    QToolButton *m_regexButton = nullptr;
    QList<QToolButton *> m_buttons;
};

} // namespace dexaro
