/*
 * Runs the page that converts between JSON and YAML in either direction, with one input, one
 * output and two banners below. The direction decides titles, sample, indent choices and the
 * conversion, all of which rebuild() sets before calling apply(). A changed result calls apply()
 * directly, which shows the text, the error and the warnings. One indent control serves both
 * directions, while the chosen index is remembered for each separately.
 */
#include "ui/yaml_view/JsonYamlView.h"

#include "core/json/JsonSyntax.h"
#include "core/yaml/YamlSyntax.h"
#include "ui/json_views/JsonSamples.h"
#include "ui/kit/Kit.h"

#include <QVBoxLayout>

namespace dexaro {
namespace {

// The positions carry the meaning: jsonIndent() turns the JSON index into an indent, and rebuild()
// reads YAML index 1 as four spaces. Reordering the labels means changing those too.
const QStringList jsonIndentLabels{QStringLiteral("2 spaces"), QStringLiteral("4 spaces"),
                                   QStringLiteral("Tab"), QStringLiteral("Minify")};
const QStringList yamlIndentLabels{QStringLiteral("2 spaces"), QStringLiteral("4 spaces")};

// An empty optional stands for the Minify choice, as opposed to a string to indent with. Index 0
// and any unlisted index give two spaces.
std::optional<QString> jsonIndent(int choice)
{
    switch (choice) {
    case 1:
        return QStringLiteral("    ");
    case 2:
        return QStringLiteral("\t");
    case 3:
        return std::nullopt;
    default:
        return QStringLiteral("  ");
    }
}

} // namespace

QString JsonYamlView::yamlSample()
{
    // The text uses YAML features that JSON lacks: a comment, an anchor with its alias, and a
    // block scalar that keeps its line breaks. The leading spaces inside the literals are part of
    // the YAML structure.
    return QStringLiteral("# A service and its environments\n"
                          "name: Dexaro\n"
                          "version: 1.0\n"
                          "tags: [json, yaml, tools]\n"
                          "defaults: &defaults\n"
                          "  retries: 3\n"
                          "  verbose: false\n"
                          "environments:\n"
                          "  staging: *defaults\n"
                          "  production:\n"
                          "    retries: 5\n"
                          "    notes: |\n"
                          "      Deployed on Fridays.\n"
                          "      Watched closely.\n");
}

QString JsonYamlView::directionName(Direction direction)
{
    return direction == Direction::jsonToYaml ? QStringLiteral("jsonToYaml") : QStringLiteral("yamlToJson");
}

JsonYamlView::JsonYamlView(QWidget *parent)
    : QWidget(parent)
    , m_input(new TextController(this))
{
    auto *controls = new ControlBar(this);
    m_directionChoice = Segmented::of<Direction>(
        {Direction::jsonToYaml, Direction::yamlToJson},
        [](const Direction &d) {
            return d == Direction::jsonToYaml ? QStringLiteral("JSON → YAML") : QStringLiteral("YAML → JSON");
        },
        m_direction, [this](const Direction &d) { setDirection(d); }, controls);
    m_directionChoice->setObjectName(QStringLiteral("direction"));
    m_indentChoice = new Segmented(yamlIndentLabels, 0, controls);
    m_indentChoice->setObjectName(QStringLiteral("indentChoice"));
    // The click is stored for the current direction only. Choosing Tab (2) for JSON, going to YAML
    // and coming back therefore selects Tab again, although the YAML list has just two entries.
    connect(m_indentChoice, &Segmented::activated, this, [this](int index) {
        (m_direction == Direction::jsonToYaml ? m_yamlIndent : m_jsonIndent) = index;
        rebuild();
    });
    m_documents = new CheckLabel(QStringLiteral("Array as documents"), false, controls);
    m_documents->setObjectName(QStringLiteral("documents"));
    m_documents->setToolTip(QStringLiteral("Write each item of a top-level array as its own YAML document"));
    connect(m_documents, &QAbstractButton::toggled, this, &JsonYamlView::rebuild);
    controls->addControl(m_directionChoice);
    controls->addControl(m_indentChoice);
    controls->addControl(m_documents);

    m_inputPane = new InputPane(QStringLiteral("JSON"), m_input, jsonsamples::document());
    m_outputPane = new OutputPane(QStringLiteral("YAML"));
    auto *split = new AdaptiveSplit(m_inputPane, m_outputPane);

    m_messages = new QWidget(this);
    auto *messages = new QVBoxLayout(m_messages);
    messages->setContentsMargins(0, 12, 0, 0);
    messages->setSpacing(8);
    m_banner = new StatusBanner(QString(), true, m_messages);
    // There is a single input, so the error target is set once here and does not change with the
    // direction.
    m_banner->setErrorTarget(m_inputPane->editor());
    m_warnings = new StatusBanner({}, false, m_messages);
    m_warnings->setObjectName(QStringLiteral("warnings"));
    messages->addWidget(m_banner);
    messages->addWidget(m_warnings);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(controls);
    layout->addWidget(split, 1);
    layout->addWidget(m_messages);

    m_live = new LiveCompute<YamlConversion>(LiveComputeBase::Sources{m_input}, {}, this);
    connect(m_live, &LiveComputeBase::resultChanged, this, &JsonYamlView::apply);
    // Called last because it touches every pane, control and banner as well as m_live; it also
    // brings titles, sample and save name in line with the starting direction.
    rebuild();
}

void JsonYamlView::setDirection(Direction direction)
{
    m_direction = direction;
    // The indexes follow the order in which the constructor lists the directions.
    m_directionChoice->setCurrentIndex(direction == Direction::jsonToYaml ? 0 : 1);
    rebuild();
}

void JsonYamlView::rebuild()
{
    const bool toYaml = m_direction == Direction::jsonToYaml;
    m_inputPane->setTitle(toYaml ? QStringLiteral("JSON") : QStringLiteral("YAML"));
    m_inputPane->setSample(toYaml ? jsonsamples::document() : yamlSample());
    m_outputPane->setTitle(toYaml ? QStringLiteral("YAML") : QStringLiteral("JSON"));
    m_outputPane->setSaveTarget(
        SaveTarget{QStringLiteral("converted"), toYaml ? QStringLiteral("yaml") : QStringLiteral("json")});
    // The items are replaced only when the direction really needs other labels. The index is set
    // afterwards, since JSON index 3 has no place in the two-entry YAML list.
    const QStringList &labels = toYaml ? yamlIndentLabels : jsonIndentLabels;
    if (m_indentChoice->items() != labels)
        m_indentChoice->setItems(labels);
    const int indentIndex = toYaml ? m_yamlIndent : m_jsonIndent;
    m_indentChoice->setCurrentIndex(indentIndex);
    // The check state survives while the box is hidden, and it is read only when writing YAML.
    m_documents->setEnabled(toYaml);
    m_documents->setVisible(toYaml);

    if (toYaml) {
        // YAML does not allow tabs as indentation, so only widths are offered: index 1 gives 4,
        // index 0 gives 2. The options are captured by value, which keeps the lambda independent
        // of the view.
        const YamlWriteOptions options{.indent = indentIndex == 1 ? 4 : 2,
                                       .arrayAsDocuments = m_documents->isChecked()};
        m_live->setCompute(
            [options](const QStringList &inputs) {
                // This direction yields only text, so the list of warnings is left empty.
                return YamlConversion{YamlTools::fromJson(inputs.value(0), options), {}};
            },
            {directionName(m_direction), options.indent, options.arrayAsDocuments});
    } else {
        const std::optional<QString> indent = jsonIndent(indentIndex);
        // The list carries the index rather than the indent itself, so Minify appears as 3 and
        // needs no form for an empty optional.
        m_live->setCompute(
            [indent](const QStringList &inputs) { return YamlTools::toJson(inputs.value(0), indent); },
            {directionName(m_direction), indentIndex});
    }
    apply();
}

// Maps direction and input length to one number and swaps the tokenizer only when that number
// changes. A short YAML input going to JSON gives 1, and a huge input gives 0 in either direction.
// Since m_colouring starts at -1, the first call always sets a tokenizer.
void JsonYamlView::applyTokenizer()
{
    // The output is coloured, except for huge inputs as on the other transform pages.
    const bool highlight = m_input->document()->length() < TransformView::outputHighlightLimit;
    const bool json = m_direction == Direction::yamlToJson;
    const int colouring = highlight ? (json ? 1 : 2) : 0;
    if (colouring == m_colouring)
        return;
    m_colouring = colouring;
    if (colouring == 0)
        m_outputPane->setTokenizer(Tokenizer());
    else if (json)
        m_outputPane->setTokenizer([](const QString &text) { return JsonSyntax::tokenize(text); });
    else
        m_outputPane->setTokenizer([](const QString &text) { return YamlSyntax::tokenize(text); });
}

void JsonYamlView::apply()
{
    // Comes before the text is set, so new output meets the tokenizer of the current direction.
    applyTokenizer();
    const LiveResult<YamlConversion> &result = m_live->result();
    const QString output = result.value ? result.value->text : QString();
    m_outputPane->setBusy(result.busy);
    // Unchanged text is not set again, so a mere change of the busy state leaves the pane's
    // content alone.
    if (output != m_outputPane->text())
        m_outputPane->setText(output);
    const bool showError = result.showsError();
    m_banner->setMessage(showError ? *result.error : QString(), true);
    m_banner->setVisible(showError);
    // Warnings are held back while a computation is busy, although the text of the last result
    // stays visible.
    const QStringList warnings = result.value && !result.busy ? result.value->warnings : QStringList();
    m_warnings->setWarning(warnings.join(QLatin1Char('\n')));
    m_warnings->setVisible(!warnings.isEmpty());
    // The row disappears when neither banner has anything to show, which also removes its 12 pixel
    // top margin.
    m_messages->setVisible(showError || !warnings.isEmpty());
}

QMap<QString, SavableField> JsonYamlView::savableFields()
{
    // The direction is kept with the text, so a saved YAML input comes back as YAML.
    SavableField direction{[this] { return directionName(m_direction); },
                           [this](const QString &name) {
                               // Any name other than yamlToJson is read as jsonToYaml. Using
                               // setDirection() makes the control, sample and conversion follow
                               // the restored value.
                               setDirection(name == directionName(Direction::yamlToJson)
                                                ? Direction::yamlToJson
                                                : Direction::jsonToYaml);
                           }};
    return {{QStringLiteral("input"), m_input->savable()}, {QStringLiteral("direction"), direction}};
}

static const ToolPageRegistration registration(Tool::jsonYaml,
                                               [](QWidget *parent) { return new JsonYamlView(parent); });

} // namespace dexaro
