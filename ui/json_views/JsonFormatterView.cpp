/*
 * Reformats JSON text as the user edits it, either indented or minified. One input feeds a
 * transform view, and the page's controls only decide which function that view applies. A change
 * to any of them ends in rebuild(), which reads the current choices, makes a new function from
 * them and hands it over. The indent string doubles as the mode: when it is empty the output is
 * minified, is saved under another name and gets a line about the size saved.
 */
#include "ui/json_views/JsonFormatterView.h"

#include "core/json/JsonSyntax.h"
#include "core/json/JsonTools.h"
#include "ui/json_views/JsonSamples.h"
#include "ui/kit/Kit.h"

#include <QVBoxLayout>

#include <cmath>

namespace dexaro {

namespace {

// The empty indent means "Minify".
TransformView::Transform formatter(const QString &indent, bool comments = false, bool sortKeys = false,
                                   bool ascii = false)
{
    // An empty indent leaves the field at the default of JsonFormatOptions.
    JsonFormatOptions options;
    if (!indent.isEmpty())
        options.indent = indent;
    options.dialect = comments ? JsonDialect::comments : JsonDialect::strict;
    options.sortKeys = sortKeys;
    options.asciiOnly = ascii;
    // The options are copied into the function, which may run on a worker thread and must not
    // depend on the widget or on this call's locals.
    return [options](const QString &text) { return JsonTools::format(text, options); };
}

SaveTarget saveTargetFor(const QString &indent)
{
    return SaveTarget{indent.isEmpty() ? QStringLiteral("minified") : QStringLiteral("formatted"),
                      QStringLiteral("json")};
}

} // namespace

QString JsonFormatterView::minifySavings(qsizetype inputLength, const QString &output)
{
    // The lengths are converted to double before the division, as integers would cut the ratio to
    // 0 for any shorter output. With 200 in and 150 out the ratio is 0.75, which gives 25%. A
    // length of 0 skips the division.
    const double ratio = inputLength == 0 ? 0.0 : double(output.size()) / double(inputLength);
    const long percent = std::lround((1.0 - ratio) * 100.0);
    return byteCount(inputLength) + QStringLiteral(" → ") + byteCount(output.size()) + QStringLiteral(" (") +
           QString::number(percent) + QStringLiteral("% smaller)");
}

JsonFormatterView::JsonFormatterView(QWidget *parent)
    : QWidget(parent)
    , m_input(new TextController(this))
{
    // The indent member already holds its two spaces here, since default member initialisers run
    // before the constructor body. The first transform and save target therefore match the entry
    // selected below.
    m_view = new TransformView(m_input, formatter(m_indent),
                               {.inputTitle = QStringLiteral("Input"),
                                .outputTitle = QStringLiteral("Output"),
                                .sample = jsonsamples::document(),
                                .saveTarget = saveTargetFor(m_indent),
                                .tokenizer = [](const QString &text) { return JsonSyntax::tokenize(text); },
                                // Shown on the UI thread only, so it may read the current choice.
                                .savings =
                                    [this](qsizetype input, const QString &output) {
                                        return m_indent.isEmpty() ? minifySavings(input, output) : QString();
                                    }},
                               this);
    // Both lists are matched by position, so a new indent needs a label at the same place. The
    // indents must also differ from each other, because the label is found with indexOf().
    const QStringList indents{QStringLiteral("  "), QStringLiteral("    "), QStringLiteral("\t"), QString()};
    const QStringList labels{QStringLiteral("2 spaces"), QStringLiteral("4 spaces"), QStringLiteral("Tab"),
                             QStringLiteral("Minify")};
    m_indentChoice = Segmented::of<QString>(
        indents, [&](const QString &indent) { return labels.at(indents.indexOf(indent)); }, m_indent,
        [this](const QString &indent) {
            // Stored before rebuild(), which reads the member for both the save target and the
            // transform.
            m_indent = indent;
            rebuild();
        },
        this);
    m_indentChoice->setObjectName(QStringLiteral("indentChoice"));
    m_view->addControl(m_indentChoice);
    m_comments = new CheckLabel(QStringLiteral("Allow comments"), false, this);
    m_comments->setObjectName(QStringLiteral("allowComments"));
    m_comments->setToolTip(QStringLiteral("Accept // and /* */ comments and trailing commas; indented output "
                                          "keeps the comments"));
    m_sortKeys = new CheckLabel(QStringLiteral("Sort keys"), false, this);
    m_sortKeys->setObjectName(QStringLiteral("sortKeys"));
    m_ascii = new CheckLabel(QStringLiteral("Escape non-ASCII"), false, this);
    m_ascii->setObjectName(QStringLiteral("escapeNonAscii"));
    for (CheckLabel *option : {m_comments, m_sortKeys, m_ascii}) {
        m_view->addControl(option);
        connect(option, &CheckLabel::toggled, this, &JsonFormatterView::rebuild);
    }
    // The savings line is short; wrapped it would break into two at once,
    // since the control bar offers a wrapping label only its narrowest width.
    m_view->savingsHint()->setWordWrap(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
}

void JsonFormatterView::rebuild()
{
    // The file name follows the indent, so it is renewed together with the transform.
    m_view->outputPane()->setSaveTarget(saveTargetFor(m_indent));
    const bool comments = m_comments->isChecked();
    const bool sortKeys = m_sortKeys->isChecked();
    const bool ascii = m_ascii->isChecked();
    // The list repeats the options that went into the function, because two function objects can't
    // be compared to tell whether something changed. An option added to formatter() belongs in
    // this list too.
    m_view->setTransform(formatter(m_indent, comments, sortKeys, ascii),
                         {m_indent, comments, sortKeys, ascii});
}

QMap<QString, SavableField> JsonFormatterView::savableFields()
{
    // Only the input text is offered for saving; the indent and the three options are not part of
    // it.
    return {{QStringLiteral("input"), m_input->savable()}};
}

static const ToolPageRegistration registration(Tool::jsonFormatter,
                                               [](QWidget *parent) { return new JsonFormatterView(parent); });

} // namespace dexaro
