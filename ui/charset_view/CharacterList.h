#pragma once

#include "ui/charset_view/CharFilter.h"
#include "ui/kit/components/LinesLabel.h"
#include "ui/kit/components/Pane.h"

#include <functional>

class QLabel;
class QListView;
class QStackedWidget;

namespace dexaro {

class CharacterModel;
class Hint;
class SmallSpinner;

// The "Characters" pane: a virtualised list of the inspected characters
// with a summary line below, or a hint while there is nothing to list.
class CharacterList : public Pane
{
    Q_OBJECT
public:
    explicit CharacterList(QWidget *parent = nullptr);

    // `picked` is the offset of the picked character in the current text.
    void setPickedOffset(std::function<std::optional<qint32>()> picked);
    void show(const std::optional<QList<CharInfo>> &chars, const std::optional<CharSummary> &summary,
              CharFilter filter, bool busy);

    CharacterModel *model() const { return m_model; }
    QListView *listView() const { return m_list; }
    Hint *hint() const { return m_hint; }
    LinesLabel *summaryLine() const { return m_summary; }
    SmallSpinner *spinner() const { return m_spinner; }
    bool showsList() const;

signals:
    void characterClicked(const CharInfo &info);

private:
    CharacterModel *m_model;
    QListView *m_list;
    Hint *m_hint;
    QStackedWidget *m_stack;
    LinesLabel *m_summary;
    SmallSpinner *m_spinner;
    std::function<std::optional<qint32>()> m_picked;
    bool m_warning = false;
};

} // namespace dexaro
