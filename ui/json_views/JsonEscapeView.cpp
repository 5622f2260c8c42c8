/*
 * Turns plain text into the escaped form used in JSON strings and back. The base class supplies
 * the page and its direction switch; the overrides here supply only the conversion for the current
 * direction and the escaped form of the sample.
 */
#include "ui/json_views/JsonEscapeView.h"

#include "core/json/JsonTools.h"
#include "ui/kit/Kit.h"

namespace dexaro {

QString JsonEscapeView::escapeSample()
{
    return QStringLiteral("He said \"hi\"\tthen left.\nPath: C:\\tools\\dexaro");
}

JsonEscapeView::JsonEscapeView(QWidget *parent)
    : EncodeDecodeView({.plain = {},
                        .encoded = {},
                        .encode = QStringLiteral("Escape"),
                        .decode = QStringLiteral("Unescape")},
                       escapeSample(), parent)
{
    // Runs here because virtual calls made while the base class is being constructed don't reach
    // the overrides of this class.
    refresh();
}

TransformView::Transform JsonEscapeView::transform() const
{
    if (encoding())
        return [](const QString &text) { return JsonTools::escape(text); };
    return [](const QString &text) { return JsonTools::unescape(text); };
}

QString JsonEscapeView::encodedSample(const QString &sample) const
{
    return JsonTools::escape(sample);
}

static const ToolPageRegistration registration(Tool::jsonEscape,
                                               [](QWidget *parent) { return new JsonEscapeView(parent); });

} // namespace dexaro
