#include "ui/encoding_views/UrlEncodeView.h"

#include "ui/kit/Kit.h"

#include <QVBoxLayout>

namespace dexaro {

namespace {

TransformView::Transform transformFor(bool encode, UrlScope scope, bool plusAsSpace)
{
    if (encode)
        return [scope](const QString &text) { return UrlTools::encode(text, scope); };
    return [plusAsSpace](const QString &text) { return UrlTools::decode(text, plusAsSpace); };
}

} // namespace

QString UrlEncodeView::sampleText()
{
    return QStringLiteral("https://dexaro.app/search?q=json & yaml&lang=en");
}

UrlEncodeView::UrlEncodeView(QWidget *parent)
    : QWidget(parent)
    , m_input(new TextController(this))
{
    m_view = new TransformView(m_input, transformFor(m_encode, m_scope, m_plusAsSpace),
                               {.inputTitle = QStringLiteral("Input"),
                                .outputTitle = QStringLiteral("Output"),
                                .sample = sampleText(),
                                .saveTarget = std::nullopt,
                                .tokenizer = {},
                                .savings = {}},
                               this);
    m_direction = Segmented::of<bool>(
        {true, false},
        [](const bool &encode) { return encode ? QStringLiteral("Encode") : QStringLiteral("Decode"); },
        m_encode,
        [this](const bool &encode) {
            m_encode = encode;
            rebuild();
        },
        this);
    m_direction->setObjectName(QStringLiteral("directionChoice"));
    m_scopeChoice = Segmented::of<UrlScope>(
        {UrlScope::component, UrlScope::fullUrl},
        [](const UrlScope &scope) {
            return scope == UrlScope::component ? QStringLiteral("Component") : QStringLiteral("Full URL");
        },
        m_scope,
        [this](const UrlScope &scope) {
            m_scope = scope;
            rebuild();
        },
        this);
    m_scopeChoice->setObjectName(QStringLiteral("scopeChoice"));
    m_plusCheck = new CheckLabel(QStringLiteral("Treat + as space"), m_plusAsSpace, this);
    m_plusCheck->setObjectName(QStringLiteral("plusAsSpaceCheck"));
    connect(m_plusCheck, &CheckLabel::toggled, this, [this](bool checked) {
        m_plusAsSpace = checked;
        rebuild();
    });
    m_view->addControl(m_direction);
    m_view->addControl(m_scopeChoice);
    m_view->addControl(m_plusCheck);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    rebuild();
}

void UrlEncodeView::rebuild()
{
    m_scopeChoice->setVisible(m_encode);
    m_plusCheck->setVisible(!m_encode);
    m_view->inputPane()->setSample(m_encode ? sampleText()
                                            : UrlTools::encode(sampleText(), UrlScope::component));
    m_view->setTransform(transformFor(m_encode, m_scope, m_plusAsSpace),
                         {m_encode, int(m_scope), m_plusAsSpace});
}

QMap<QString, SavableField> UrlEncodeView::savableFields()
{
    return {{QStringLiteral("input"), m_input->savable()}};
}

static const ToolPageRegistration registration(Tool::url,
                                               [](QWidget *parent) { return new UrlEncodeView(parent); });

} // namespace dexaro
