#pragma once

#include "app/tools/Tool.h"

#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace dexaro {

// One text field of a page that the saved-input dialogs can read and restore.
struct SavableField
{
    std::function<QString()> text;
    std::function<void(const QString &)> setText;

    static SavableField of(QPlainTextEdit *edit)
    {
        return {[edit] { return edit->toPlainText(); }, [edit](const QString &t) { edit->setPlainText(t); }};
    }
    static SavableField of(QLineEdit *edit)
    {
        return {[edit] { return edit->text(); }, [edit](const QString &t) { edit->setText(t); }};
    }
};

// Implemented by tool pages whose texts can be saved under a name. The keys
// are the keys inside saved content files ("input", "pattern", ...).
class SavableInputs
{
public:
    virtual ~SavableInputs() = default;
    virtual QMap<QString, SavableField> savableFields() = 0;
};

// Builds the page of one tool. Pages register themselves from their own
// source file with a static ToolPageRegistration.
using ToolPageFactory = std::function<QWidget *(QWidget *parent)>;

struct ToolPageRegistration
{
    ToolPageRegistration(Tool tool, ToolPageFactory factory);
};

// The page for a tool, or nullptr while no page is registered for it.
QWidget *createToolPage(Tool tool, QWidget *parent);
bool hasToolPage(Tool tool);

// The tool whose page contains `widget`: the shell marks each page's
// container, and components such as split panes read it to key what they store.
void setToolScope(QWidget *container, Tool tool);
std::optional<Tool> toolScopeOf(const QWidget *widget);

} // namespace dexaro
