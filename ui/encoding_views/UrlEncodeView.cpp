/*
 * Sets up the URL page on top of EncodeDecodeView, adding a scope choice for encoding and a
 * plus-sign choice for decoding. Each control writes its setting into a member and then calls
 * refresh(). transform() turns those members into a text function for the current direction.
 */
#include "ui/encoding_views/UrlEncodeView.h"

#include "ui/kit/Kit.h"

namespace dexaro {

QString UrlEncodeView::sampleText()
{
    return QStringLiteral("https://dexaro.app/search?q=json & yaml&lang=en");
}

UrlEncodeView::UrlEncodeView(QWidget *parent)
    : EncodeDecodeView({}, sampleText(), parent)
{
    m_scopeChoice = Segmented::of<UrlScope>(
        {UrlScope::component, UrlScope::fullUrl},
        [](const UrlScope &scope) {
            return scope == UrlScope::component ? QStringLiteral("Component") : QStringLiteral("Full URL");
        },
        m_scope,
        [this](const UrlScope &scope) {
            m_scope = scope;
            refresh();
        },
        this);
    m_scopeChoice->setObjectName(QStringLiteral("scopeChoice"));
    m_plusCheck = new CheckLabel(QStringLiteral("Treat + as space"), m_plusAsSpace, this);
    m_plusCheck->setObjectName(QStringLiteral("plusAsSpaceCheck"));
    connect(m_plusCheck, &CheckLabel::toggled, this, [this](bool checked) {
        m_plusAsSpace = checked;
        refresh();
    });
    addEncodeControl(m_scopeChoice);
    addDecodeControl(m_plusCheck);
    // Virtual calls reach this class's overrides only once the base constructor has finished, so
    // this refresh can use transform() above with both controls in place.
    refresh();
}

TransformView::Transform UrlEncodeView::transform() const
{
    // Both lambdas copy their setting, so a returned function keeps the value it was made with and
    // never touches the widget.
    if (encoding())
        return [scope = m_scope](const QString &text) { return UrlTools::encode(text, scope); };
    return [plusAsSpace = m_plusAsSpace](const QString &text) { return UrlTools::decode(text, plusAsSpace); };
}

QString UrlEncodeView::encodedSample(const QString &sample) const
{
    // Fixed to component scope, whatever m_scope says.
    return UrlTools::encode(sample, UrlScope::component);
}

static const ToolPageRegistration registration(Tool::url,
                                               [](QWidget *parent) { return new UrlEncodeView(parent); });

} // namespace dexaro
