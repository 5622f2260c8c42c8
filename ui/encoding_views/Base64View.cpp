#include "ui/encoding_views/Base64View.h"

#include "core/encoding/Base64Tools.h"
#include "ui/kit/Kit.h"

#include <QVBoxLayout>

namespace dexaro {

namespace {

TransformView::Transform transformFor(bool encode, bool urlSafe)
{
    if (encode)
        return [urlSafe](const QString &text) { return Base64Tools::encodeText(text, urlSafe); };
    return [](const QString &text) { return Base64Tools::decodeText(text); };
}

} // namespace

QString Base64View::sampleText()
{
    return QStringLiteral("Hello, Dexaro! Ünïcödé and emoji 🚀 work too.");
}

Base64View::Base64View(QWidget *parent)
    : QWidget(parent)
    , m_input(new TextController(this))
{
    m_view = new TransformView(m_input, transformFor(m_encode, m_urlSafe),
                               {.inputTitle = QStringLiteral("Text"),
                                .outputTitle = QStringLiteral("Base64"),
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
    m_urlSafeCheck = new CheckLabel(QStringLiteral("URL-safe alphabet"), m_urlSafe, this);
    m_urlSafeCheck->setObjectName(QStringLiteral("urlSafeCheck"));
    connect(m_urlSafeCheck, &CheckLabel::toggled, this, [this](bool checked) {
        m_urlSafe = checked;
        rebuild();
    });
    m_detectionHint =
        new Hint(QStringLiteral("Standard and URL-safe Base64 are detected automatically."), this);
    m_view->addControl(m_direction);
    m_view->addControl(m_urlSafeCheck);
    m_view->addControl(m_detectionHint);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    rebuild();
}

void Base64View::rebuild()
{
    m_urlSafeCheck->setVisible(m_encode);
    m_detectionHint->setVisible(!m_encode);
    m_view->inputPane()->setTitle(m_encode ? QStringLiteral("Text") : QStringLiteral("Base64"));
    m_view->outputPane()->setTitle(m_encode ? QStringLiteral("Base64") : QStringLiteral("Text"));
    m_view->inputPane()->setSample(m_encode ? sampleText() : Base64Tools::encodeText(sampleText()));
    m_view->setTransform(transformFor(m_encode, m_urlSafe), {m_encode, m_urlSafe});
}

QMap<QString, SavableField> Base64View::savableFields()
{
    return {{QStringLiteral("input"), m_input->savable()}};
}

static const ToolPageRegistration registration(Tool::base64,
                                               [](QWidget *parent) { return new Base64View(parent); });

} // namespace dexaro
