/*
 * Sets up a two-way text and Base64 page on top of EncodeDecodeView, supplying the conversions and
 * one option, the URL-safe alphabet. The option affects encoding only; decoding takes no setting.
 */
#include "ui/encoding_views/Base64View.h"

#include "core/encoding/Base64Tools.h"
#include "ui/kit/Kit.h"

namespace dexaro {

QString Base64View::sampleText()
{
    return QStringLiteral("Hello, Dexaro! Ünïcödé and emoji 🚀 work too.");
}

Base64View::Base64View(QWidget *parent)
    : EncodeDecodeView({.plain = QStringLiteral("Text"), .encoded = QStringLiteral("Base64")}, sampleText(),
                       parent)
{
    m_urlSafeCheck = new CheckLabel(QStringLiteral("URL-safe alphabet"), m_urlSafe, this);
    m_urlSafeCheck->setObjectName(QStringLiteral("urlSafeCheck"));
    connect(m_urlSafeCheck, &CheckLabel::toggled, this, [this](bool checked) {
        m_urlSafe = checked;
        refresh();
    });
    m_detectionHint =
        new Hint(QStringLiteral("Standard and URL-safe Base64 are detected automatically."), this);
    addEncodeControl(m_urlSafeCheck);
    addDecodeControl(m_detectionHint);
    // Called here because virtual calls made in the base constructor would not reach this class's
    // overrides.
    refresh();
}

TransformView::Transform Base64View::transform() const
{
    // Copies the flag into the function, which therefore keeps its setting and does not depend on
    // the view staying alive.
    if (encoding())
        return [urlSafe = m_urlSafe](const QString &text) { return Base64Tools::encodeText(text, urlSafe); };
    return [](const QString &text) { return Base64Tools::decodeText(text); };
}

QString Base64View::encodedSample(const QString &sample) const
{
    // Does not consult the checkbox, so the sample is the same whichever alphabet is selected.
    return Base64Tools::encodeText(sample);
}

static const ToolPageRegistration registration(Tool::base64,
                                               [](QWidget *parent) { return new Base64View(parent); });

} // namespace dexaro
