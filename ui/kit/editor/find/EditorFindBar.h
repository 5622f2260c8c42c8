#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;
class QCheckBox;

namespace dexaro {

class CodeField;
class TextSearchRunner;

// The find / replace / go-to-line bar of one editor: laid over the top
// right of the field, hidden until Ctrl+F, Ctrl+H or Ctrl+G. Matches are
// shown through the field's highlight controller; replacing goes through
// the field's document, so one replace-all is one undo step.
class EditorFindBar : public QWidget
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

    // Moves to the next (or previous) match after the caret and selects it.
    void findNext(bool backwards = false);
    void replaceCurrent();
    void replaceAll();

    // The "3 of 12" count as shown; empty while there is no search.
    QString countText() const;

private:
    explicit EditorFindBar(CodeField *field);
    bool eventFilter(QObject *watched, QEvent *event) override;

    void buildFields();
    void placeOverField();
    void researchSoon();
    void applyMatches();
    void goToLineEntered();

    CodeField *m_field;
    TextSearchRunner *m_runner = nullptr;
    Mode m_mode = Mode::find;
    QLineEdit *m_findEdit = nullptr;
    QLineEdit *m_replaceEdit = nullptr;
    QLineEdit *m_lineEdit = nullptr;
    QLabel *m_count = nullptr;
    QToolButton *m_caseButton = nullptr;
    QToolButton *m_wordButton = nullptr;
    QToolButton *m_regexButton = nullptr;
    QWidget *m_findRow = nullptr;
    QWidget *m_replaceRow = nullptr;
    QWidget *m_lineRow = nullptr;
};

} // namespace dexaro
