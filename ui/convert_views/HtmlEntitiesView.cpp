/*
 * Supplies the HTML-specific parts of an EncodeDecodeView: the transform for each direction, a
 * sample and the controls. The checkbox stores its state in m_nonAscii and calls refresh();
 * transform() then picks the function that matches the direction and that state.
 */
#include "ui/convert_views/HtmlEntitiesView.h"

#include "core/html/HtmlEntities.h"
#include "ui/kit/Kit.h"

namespace dexaro {

QString HtmlEntitiesView::sampleText()
{
    return QStringLiteral("<p class=\"note\">Fish & chips — 5 € at Café \"L'Étoile\" 🚀</p>");
}

HtmlEntitiesView::HtmlEntitiesView(QWidget *parent)
    : EncodeDecodeView({.plain = QStringLiteral("Text"), .encoded = QStringLiteral("HTML")}, sampleText(),
                       parent)
{
    m_nonAsciiCheck = new CheckLabel(QStringLiteral("Encode all non-ASCII characters"), m_nonAscii, this);
    m_nonAsciiCheck->setObjectName(QStringLiteral("nonAsciiCheck"));
    connect(m_nonAsciiCheck, &CheckLabel::toggled, this, [this](bool checked) {
        m_nonAscii = checked;
        refresh();
    });
    m_decodeHint = new Hint(QStringLiteral("All 2,231 named references and numeric references are decoded, "
                                           "as in HTML text."),
                            this);
    addEncodeControl(m_nonAsciiCheck);
    addDecodeControl(m_decodeHint);
    // While the base constructor runs, virtual calls do not reach this class, so the first
    // refresh() that can use transform() and options() from here is this one.
    refresh();
}

TransformView::Transform HtmlEntitiesView::transform() const
{
    if (!encoding())
        return [](const QString &text) { return HtmlEntities::decode(text); };
    const auto scope = m_nonAscii ? HtmlEntities::EncodeScope::nonAscii : HtmlEntities::EncodeScope::special;
    // The scope is captured by value, so the returned function does not depend on this view or on
    // later changes of the checkbox.
    return [scope](const QString &text) { return HtmlEntities::encode(text, scope); };
}

// Uses the wide scope whatever the checkbox says, so the sample for decoding also holds references
// for characters such as "é" and "€".
QString HtmlEntitiesView::encodedSample(const QString &sample) const
{
    return HtmlEntities::encode(sample, HtmlEntities::EncodeScope::nonAscii);
}

static const ToolPageRegistration registration(Tool::htmlEntities,
                                               [](QWidget *parent) { return new HtmlEntitiesView(parent); });

} // namespace dexaro
