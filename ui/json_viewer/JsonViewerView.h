#pragma once

#include "app/pages/ToolPage.h"
#include "core/json/JsonValue.h"
#include "ui/kit/editor/document/TextSnapshot.h"

#include <QWidget>

#include <memory>

class QStackedWidget;
class QVBoxLayout;

namespace dexaro {

class Hint;
class InputPane;
class JsonTree;
class CheckLabel;
class Segmented;
class SmallSpinner;
class StatusBanner;
class TextController;
class TreeStart;
template <typename T> class LiveCompute;

// JSON as editable text or as a searchable tree. A paste of valid JSON into
// the Text tab switches to the Tree tab once it is parsed.
class JsonViewerView : public QWidget, public SavableInputs
{
    Q_OBJECT
public:
    enum class Mode { text, tree };

    explicit JsonViewerView(QWidget *parent = nullptr);

    QMap<QString, SavableField> savableFields() override;

    Mode mode() const { return m_mode; }
    void setMode(Mode mode);

    TextController *input() const { return m_input; }
    Segmented *modeChoice() const { return m_modeChoice; }
    CheckLabel *commentsOption() const { return m_comments; }
    InputPane *inputPane() const { return m_pane; }
    StatusBanner *textBanner() const { return m_textBanner; }
    StatusBanner *treeBanner() const { return m_treeBanner; }
    Hint *treeHint() const { return m_treeHint; }
    JsonTree *tree() const { return m_tree; }
    LiveCompute<std::shared_ptr<TreeStart>> *live() const { return m_live; }

private:
    void inputChanged();
    void apply();

    TextController *m_input;
    LiveCompute<std::shared_ptr<TreeStart>> *m_live;
    Mode m_mode = Mode::text;
    bool m_pendingSwitch = false;
    // The text inputChanged() saw last, held without a copy.
    TextSnapshot m_lastSeen;
    Segmented *m_modeChoice;
    CheckLabel *m_comments;
    SmallSpinner *m_spinner;
    QStackedWidget *m_tabs;
    InputPane *m_pane;
    StatusBanner *m_textBanner;
    Hint *m_treeHint;
    StatusBanner *m_treeBanner;
    SmallSpinner *m_treeSpinner;
    QVBoxLayout *m_treeLayout;
    JsonTree *m_tree = nullptr;
};

} // namespace dexaro
