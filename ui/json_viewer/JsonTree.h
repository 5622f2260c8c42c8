/*
 * Puts a search field, a query field, a row list and a details panel around one shared
 * JsonTreeState. A tree can be made from a plain document or from a TreeStart, and a private
 * constructor takes the ready state. The search and the query each have a timer of their own, so
 * one can wait out its delay while the other is already running.
 */
#pragma once

#include "core/json/JsonValue.h"

#include <QTimer>
#include <QWidget>

// The class holds these widgets only as pointers, so declaring them is enough here. QTimer is a
// member by value and needs its full header.
class QGridLayout;
class QLabel;
class QLineEdit;
class QStackedWidget;

namespace dexaro {

class Hint;
class JsonDetails;
class JsonTreeList;
class JsonTreeState;
class KitButton;
class SmallSpinner;
class StatusBanner;
class TreeQuery;
class TreeStart;

// The searchable tree of one document with its details panel.
class JsonTree : public QWidget
{
    Q_OBJECT
public:
    static constexpr int searchDelayMs = 200;
    static constexpr int oneLineWidth = 520;
    static constexpr int maxExpandLevel = 5;

    explicit JsonTree(JsonValuePtr document, QWidget *parent = nullptr);
    // A tree from a document prepared on the parse worker.
    explicit JsonTree(TreeStart &start, QWidget *parent = nullptr);

    const JsonValuePtr &document() const;
    void setBusy(bool busy);

    // The accessors return plain pointers and pass no ownership to the caller.
    JsonTreeState *state() const { return m_state; }
    JsonTreeList *list() const { return m_list; }
    JsonDetails *details() const { return m_details; }
    QLineEdit *searchField() const { return m_search; }
    QLabel *counter() const { return m_counter; }
    KitButton *previousButton() const { return m_previous; }
    KitButton *nextButton() const { return m_next; }
    Hint *emptyHint() const { return m_hint; }
    QLineEdit *queryField() const { return m_query; }
    QLabel *queryStatus() const { return m_queryStatus; }
    StatusBanner *queryError() const { return m_queryError; }
    TreeQuery *query() const { return m_treeQuery; }
    // A search is waiting for its delay or running on a worker.
    bool searchPending() const;
    // A query is waiting for its delay or running on a worker.
    bool queryPending() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Takes a state that is already built, so this constructor does not depend on which kind of
    // start produced it.
    JsonTree(JsonTreeState *state, QWidget *parent);
    void searchFieldChanged();
    void refreshSearchBar();
    void refreshDetails();
    void placeButtons();
    void refreshSpinner();
    QWidget *levelButton();
    void queryFieldChanged();
    void runQuery();
    void refreshQueryBar();

    JsonTreeState *m_state;
    QLineEdit *m_search;
    QLabel *m_counter;
    KitButton *m_previous;
    KitButton *m_next;
    SmallSpinner *m_spinner;
    QWidget *m_buttons;
    QGridLayout *m_bar;
    JsonTreeList *m_list;
    QStackedWidget *m_detailsStack;
    JsonDetails *m_details;
    Hint *m_hint;
    QLineEdit *m_query;
    QLabel *m_queryStatus;
    StatusBanner *m_queryError;
    TreeQuery *m_treeQuery;
    QTimer m_timer;
    QTimer m_queryTimer;
    bool m_oneLine = true;
    bool m_busy = false;
};

} // namespace dexaro
