#include "ui/json_views/JsonEscapeView.h"

#include "core/json/JsonTools.h"
#include "ui/kit/Kit.h"

#include <QVBoxLayout>

namespace dexaro {

namespace {

TransformView::Transform transformFor(bool escape)
{
    if (escape)
        return [](const QString &text) { return JsonTools::escape(text); };
    return [](const QString &text) { return JsonTools::unescape(text); };
}

} // namespace

QString JsonEscapeView::escapeSample()
{
    return QStringLiteral("He said \"hi\"\tthen left.\nPath: C:\\tools\\dexaro");
}

JsonEscapeView::JsonEscapeView(QWidget *parent)
    : QWidget(parent)
    , m_input(new TextController(this))
{
    m_view = new TransformView(m_input, transformFor(m_escape),
                               {.inputTitle = QStringLiteral("Input"),
                                .outputTitle = QStringLiteral("Output"),
                                .sample = escapeSample(),
                                .saveTarget = std::nullopt,
                                .tokenizer = {},
                                .savings = {}},
                               this);
    m_modeChoice = Segmented::of<bool>(
        {true, false},
        [](const bool &escape) { return escape ? QStringLiteral("Escape") : QStringLiteral("Unescape"); },
        m_escape,
        [this](const bool &escape) {
            m_escape = escape;
            rebuild();
        },
        this);
    m_modeChoice->setObjectName(QStringLiteral("modeChoice"));
    m_view->addControl(m_modeChoice);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
}

void JsonEscapeView::rebuild()
{
    m_view->inputPane()->setSample(m_escape ? escapeSample() : JsonTools::escape(escapeSample()));
    m_view->setTransform(transformFor(m_escape), {m_escape});
}

QMap<QString, SavableField> JsonEscapeView::savableFields()
{
    return {{QStringLiteral("input"), m_input->savable()}};
}

static const ToolPageRegistration registration(Tool::jsonEscape,
                                               [](QWidget *parent) { return new JsonEscapeView(parent); });

} // namespace dexaro
