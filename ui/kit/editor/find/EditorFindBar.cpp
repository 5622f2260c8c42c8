#include "ui/kit/editor/find/EditorFindBar.h"

#include "ui/kit/editor/CodeField.h"

namespace dexaro {

EditorFindBar *EditorFindBar::attach(CodeField *field)
{
    if (EditorFindBar *existing = of(field))
        return existing;
    return new EditorFindBar(field);
}

EditorFindBar *EditorFindBar::of(const CodeField *field)
{
    return field ? field->findChild<EditorFindBar *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

EditorFindBar::EditorFindBar(CodeField *field)
    : QWidget(field)
    , m_field(field)
{
    setObjectName(QStringLiteral("editorFindBar"));
    hide();
}

void EditorFindBar::open(Mode mode)
{
    m_mode = mode;
    show();
    raise();
}

void EditorFindBar::close()
{
    hide();
    m_field->setFocus();
}

void EditorFindBar::findNext(bool) {}
void EditorFindBar::replaceCurrent() {}
void EditorFindBar::replaceAll() {}

QString EditorFindBar::countText() const
{
    return {};
}

bool EditorFindBar::eventFilter(QObject *watched, QEvent *event)
{
    return QWidget::eventFilter(watched, event);
}

void EditorFindBar::buildFields() {}
void EditorFindBar::placeOverField() {}
void EditorFindBar::researchSoon() {}
void EditorFindBar::applyMatches() {}
void EditorFindBar::goToLineEntered() {}

} // namespace dexaro
