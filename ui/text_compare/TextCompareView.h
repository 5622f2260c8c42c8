/*
 * Declares the page that compares two texts: it ties together the inputs, the options, the
 * computation and the list of differences, and gives access to its widgets. A change of option
 * goes through recompute and a new result through apply, which sets what is visible.
 */
#pragma once

#include "app/pages/ToolPage.h"
#include "ui/text_compare/TextComparison.h"

#include <QWidget>

class QLabel;

namespace dexaro {

class CheckLabel;
class CopyButton;
class DiffView;
class Hint;
class KitButton;
class Segmented;
class StatusBanner;
class TextController;
template <typename T> class LiveCompute;

// Compares two texts line by line and shows the differences side by side
// or inline, with the changed characters marked inside changed lines.
class TextCompareView : public QWidget, public SavableInputs
{
    Q_OBJECT
public:
    explicit TextCompareView(QWidget *parent = nullptr);

    QMap<QString, SavableField> savableFields() override;

    static QString originalSample();
    static QString modifiedSample();
    // "3 changes · +12 −4 lines"
    static QString summaryText(const TextDiffResult &diff);

    TextController *left() const { return m_left; }
    TextController *right() const { return m_right; }
    Segmented *layoutChoice() const { return m_layoutChoice; }
    CheckLabel *ignoreWhitespace() const { return m_ignoreWhitespace; }
    CheckLabel *ignoreCase() const { return m_ignoreCase; }
    CheckLabel *ignoreLineEndings() const { return m_ignoreLineEndings; }
    LiveCompute<TextComparisonPtr> *live() const { return m_live; }
    DiffView *diffView() const { return m_view; }
    QLabel *summary() const { return m_summary; }
    StatusBanner *banner() const { return m_banner; }
    Hint *emptyHint() const { return m_emptyHint; }
    CopyButton *copyButton() const { return m_copy; }
    KitButton *previousButton() const { return m_previous; }
    KitButton *nextButton() const { return m_next; }

    // F7 and Shift+F7.
    void nextDifference();
    void previousDifference();

private:
    TextDiffOptions options() const;
    // Hands the live computation a function bound to the current options; call it after an option
    // changes.
    void recompute();
    void apply();
    // direction is 1 or -1; the ends do not wrap.
    void step(int direction);

    TextController *m_left;
    TextController *m_right;
    Segmented *m_layoutChoice;
    CheckLabel *m_ignoreWhitespace;
    CheckLabel *m_ignoreCase;
    CheckLabel *m_ignoreLineEndings;
    LiveCompute<TextComparisonPtr> *m_live;
    Hint *m_emptyHint;
    // Spinner and label inside m_resultRow, shown while a computation is busy.
    QWidget *m_comparing;
    StatusBanner *m_banner;
    QWidget *m_resultRow;
    QLabel *m_summary;
    KitButton *m_previous;
    KitButton *m_next;
    CopyButton *m_copy;
    // The box around m_view; visibility is set here and not on m_view.
    QWidget *m_viewPanel;
    // Also holds the comparison on display, which step and the copy button read.
    DiffView *m_view;
};

} // namespace dexaro
