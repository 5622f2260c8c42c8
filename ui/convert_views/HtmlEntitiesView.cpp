#include "ui/convert_views/HtmlEntitiesView.h"

#include "core/html/HtmlEntities.h"
#include "ui/kit/Kit.h"

#include <QVBoxLayout>

namespace dexaro {

namespace {

TransformView::Transform transformFor(bool encode, bool nonAscii)
{
    if (!encode)
        return [](const QString &text) { return HtmlEntities::decode(text); };
    const auto scope = nonAscii ? HtmlEntities::EncodeScope::nonAscii : HtmlEntities::EncodeScope::special;
    return [scope](const QString &text) { return HtmlEntities::encode(text, scope); };
}

} // namespace

QString HtmlEntitiesView::sampleText()
{
    return QStringLiteral("<p class=\"note\">Fish & chips — 5 € at Café \"L'Étoile\" 🚀</p>");
}

HtmlEntitiesView::HtmlEntitiesView(QWidget *parent)
    : QWidget(parent)
    , m_input(new TextController(this))
{
    m_view = new TransformView(m_input, transformFor(m_encode, m_nonAscii),
                               {.inputTitle = QStringLiteral("Text"),
                                .outputTitle = QStringLiteral("HTML"),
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
    m_nonAsciiCheck = new CheckLabel(QStringLiteral("Encode all non-ASCII characters"), m_nonAscii, this);
    m_nonAsciiCheck->setObjectName(QStringLiteral("nonAsciiCheck"));
    connect(m_nonAsciiCheck, &CheckLabel::toggled, this, [this](bool checked) {
        m_nonAscii = checked;
        rebuild();
    });
    m_decodeHint = new Hint(QStringLiteral("All 2,231 named references and numeric references are decoded, "
                                           "as in HTML text."),
                            this);
    m_view->addControl(m_direction);
    m_view->addControl(m_nonAsciiCheck);
    m_view->addControl(m_decodeHint);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    rebuild();
}

void HtmlEntitiesView::rebuild()
{
    m_nonAsciiCheck->setVisible(m_encode);
    m_decodeHint->setVisible(!m_encode);
    m_view->inputPane()->setTitle(m_encode ? QStringLiteral("Text") : QStringLiteral("HTML"));
    m_view->outputPane()->setTitle(m_encode ? QStringLiteral("HTML") : QStringLiteral("Text"));
    m_view->inputPane()->setSample(
        m_encode ? sampleText() : HtmlEntities::encode(sampleText(), HtmlEntities::EncodeScope::nonAscii));
    m_view->setTransform(transformFor(m_encode, m_nonAscii), {m_encode, m_nonAscii});
}

QMap<QString, SavableField> HtmlEntitiesView::savableFields()
{
    return {{QStringLiteral("input"), m_input->savable()}};
}

static const ToolPageRegistration registration(Tool::htmlEntities,
                                               [](QWidget *parent) { return new HtmlEntitiesView(parent); });

} // namespace dexaro
