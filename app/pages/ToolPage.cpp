/*
 * Maps tools to page factories and marks page containers with their tool's name, stored as a
 * dynamic property that toolScopeOf looks for from a widget upwards.
 */
#include "app/pages/ToolPage.h"

#include <QHash>
#include <QVariant>
#include <QWidget>

namespace dexaro {
namespace {

const char *const toolScopeProperty = "dexaroToolScope";

QHash<Tool, ToolPageFactory> &factories()
{
    // Built on first use, since static registrations in other source files may run before this
    // one's globals are set up.
    static QHash<Tool, ToolPageFactory> map;
    return map;
}

} // namespace

ToolPageRegistration::ToolPageRegistration(Tool tool, ToolPageFactory factory)
{
    factories().insert(tool, std::move(factory));
}

QWidget *createToolPage(Tool tool, QWidget *parent)
{
    const auto it = factories().constFind(tool);
    return it == factories().constEnd() ? nullptr : (*it)(parent);
}

bool hasToolPage(Tool tool)
{
    return factories().contains(tool);
}

void setToolScope(QWidget *container, Tool tool)
{
    container->setProperty(toolScopeProperty, tools::name(tool));
}

std::optional<Tool> toolScopeOf(const QWidget *widget)
{
    // The nearest marked widget decides, starting with the widget itself; a null widget gives
    // nullopt.
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        const QVariant scope = w->property(toolScopeProperty);
        if (scope.isValid())
            return tools::byName(scope.toString());
    }
    return std::nullopt;
}

} // namespace dexaro
