/*
 * Runs the XML page: two editors feed a live computation, and its result fills the output pane or
 * the banner. A change of mode, indent or comment setting goes through rebuild(), which adjusts
 * the visible controls, hands over a new computation and then calls apply(). When a result
 * changes, apply() alone runs and redraws from the current result and mode. The computation itself
 * is a static function that works only from its arguments.
 */
#include "ui/xml_view/XmlView.h"

#include "core/xml/XmlSyntax.h"
#include "core/xml/XmlTools.h"
#include "ui/kit/Kit.h"
#include "ui/xml_view/XmlSamples.h"

#include <QStackedWidget>
#include <QVBoxLayout>

namespace dexaro {
namespace {

// The two lists run in parallel: a label is found by the position of its indent. The starting
// value of m_indent has to be one of these strings, or indexOf gives -1 and the lookup goes out of
// range.
const QStringList indents{QStringLiteral("  "), QStringLiteral("    "), QStringLiteral("\t")};
const QStringList indentLabels{QStringLiteral("2 spaces"), QStringLiteral("4 spaces"), QStringLiteral("Tab")};

Tokenizer xmlTokens()
{
    return [](const QString &text) { return XmlSyntax::tokenize(text); };
}

} // namespace

// The names are also the saved form of the mode, so renaming one makes inputs saved under the old
// name come back as format.
QString XmlView::modeName(Mode mode)
{
    switch (mode) {
    case Mode::minify:
        return QStringLiteral("minify");
    case Mode::validate:
        return QStringLiteral("validate");
    default:
        return QStringLiteral("format");
    }
}

// Format and minify fill only the text; validation leaves the text empty and fills the verdict.
XmlOutcome XmlView::compute(Mode mode, const QString &indent, bool keepComments, const QString &xml,
                            const QString &xsd)
{
    if (mode == Mode::format)
        return {XmlTools::format(xml, {indent, keepComments}), true, {}};
    if (mode == Mode::minify)
        return {XmlTools::minify(xml, keepComments), true, {}};
    // An XSD of nothing but whitespace counts as none. The verdict below is reached only if the
    // well-formedness check returns normally, since its result is not used.
    if (xsd.trimmed().isEmpty()) {
        XmlTools::checkWellFormed(xml);
        return {{}, true, QStringLiteral("Well-formed XML · add an XSD to validate against it")};
    }
    const XmlValidation validation = XmlTools::validate(xml, xsd);
    if (validation.valid)
        return {{}, true, QStringLiteral("Valid · the document matches the schema")};
    // A document that breaks the schema is still an ordinary result with valid set to false, not
    // an error of the computation. Each validation error gets a line of its own.
    return {{}, false, validation.errors.join(QLatin1Char('\n'))};
}

XmlView::XmlView(QWidget *parent)
    : QWidget(parent)
    , m_xml(new TextController(this))
    , m_xsd(new TextController(this))
{
    auto *controls = new ControlBar(this);
    m_modeChoice = Segmented::of<Mode>(
        {Mode::format, Mode::minify, Mode::validate},
        [](const Mode &mode) {
            return mode == Mode::format   ? QStringLiteral("Format")
                   : mode == Mode::minify ? QStringLiteral("Minify")
                                          : QStringLiteral("Validate");
        },
        m_mode, [this](const Mode &mode) { setMode(mode); }, controls);
    m_modeChoice->setObjectName(QStringLiteral("mode"));
    m_indentChoice = Segmented::of<QString>(
        indents, [](const QString &indent) { return indentLabels.at(indents.indexOf(indent)); }, m_indent,
        [this](const QString &indent) {
            m_indent = indent;
            rebuild();
        },
        controls);
    m_indentChoice->setObjectName(QStringLiteral("indentChoice"));
    m_comments = new CheckLabel(QStringLiteral("Keep comments"), true, controls);
    m_comments->setObjectName(QStringLiteral("keepComments"));
    connect(m_comments, &QAbstractButton::toggled, this, &XmlView::rebuild);
    controls->addControl(m_modeChoice);
    controls->addControl(m_indentChoice);
    controls->addControl(m_comments);

    m_xmlPane = new InputPane(QStringLiteral("XML"), m_xml, xmlsamples::document());
    m_outputPane = new OutputPane(QStringLiteral("Output"));
    m_outputPane->setTokenizer(xmlTokens());
    m_xsdPane = new InputPane(QStringLiteral("XSD"), m_xsd, xmlsamples::schema());
    // The output and the schema editor share the second half of the split, and rebuild() picks
    // which one shows.
    m_second = new QStackedWidget;
    m_second->addWidget(m_outputPane);
    m_second->addWidget(m_xsdPane);
    auto *split = new AdaptiveSplit(m_xmlPane, m_second);

    m_bannerRow = new QWidget(this);
    auto *bannerColumn = new QVBoxLayout(m_bannerRow);
    bannerColumn->setContentsMargins(0, 12, 0, 0);
    m_banner = new StatusBanner(QString(), true, m_bannerRow);
    bannerColumn->addWidget(m_banner);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(controls);
    layout->addWidget(split, 1);
    layout->addWidget(m_bannerRow);

    // The order of the sources fixes the order of the inputs: value(0) is the XML and value(1) the
    // XSD.
    m_live = new LiveCompute<XmlOutcome>(LiveComputeBase::Sources{m_xml, m_xsd}, {}, this);
    // Only the document decides: an XSD alone has nothing to check.
    m_live->setIsEmpty([](const QStringList &inputs) { return inputs.value(0).isEmpty(); });
    connect(m_live, &LiveComputeBase::resultChanged, this, &XmlView::apply);
    // This has to come last, because rebuild() and apply() use the controls, the panes, the banner
    // and m_live.
    rebuild();
}

void XmlView::setMode(Mode mode)
{
    m_mode = mode;
    // The enum value serves as the segment index, so the enum and the list given to the control
    // must keep the same order: validate is 2, the third segment.
    m_modeChoice->setCurrentIndex(int(mode));
    rebuild();
}

void XmlView::rebuild()
{
    const bool validating = m_mode == Mode::validate;
    m_indentChoice->setVisible(m_mode == Mode::format);
    m_comments->setVisible(!validating);
    // The cast gives both branches a common type, as the two panes are different classes.
    m_second->setCurrentWidget(validating ? static_cast<QWidget *>(m_xsdPane) : m_outputPane);
    m_outputPane->setSaveTarget(
        SaveTarget{m_mode == Mode::minify ? QStringLiteral("minified") : QStringLiteral("formatted"),
                   QStringLiteral("xml")});

    // Local copies let the lambda capture plain values instead of the view, so later clicks cannot
    // change a computation already handed over. The list after the lambda carries the same three
    // values; keep both in step when adding an option.
    const Mode mode = m_mode;
    const QString indent = m_indent;
    const bool keepComments = m_comments->isChecked();
    m_live->setCompute(
        [mode, indent, keepComments](const QStringList &inputs) {
            return compute(mode, indent, keepComments, inputs.value(0), inputs.value(1));
        },
        {modeName(mode), indent, keepComments});
    apply();
}

void XmlView::apply()
{
    const LiveResult<XmlOutcome> &result = m_live->result();
    const bool validating = m_mode == Mode::validate;
    // In validate mode the output stays blank even if a result is present.
    const QString output = result.value && !validating ? result.value->text : QString();
    // Huge outputs are shown without colours, as on the other transform pages.
    const bool highlight = m_xml->document()->length() < TransformView::outputHighlightLimit;
    // The length of the input decides, not that of the output, and the tokenizer is replaced only
    // when the answer flips. m_highlighting starts as true to match the tokenizer set in the
    // constructor.
    if (highlight != m_highlighting) {
        m_highlighting = highlight;
        m_outputPane->setTokenizer(highlight ? xmlTokens() : Tokenizer());
    }
    m_outputPane->setBusy(result.busy);
    if (output != m_outputPane->text())
        m_outputPane->setText(output);

    QString message;
    bool isError = true;
    // An error takes precedence. A verdict waits until the computation is no longer busy, so an
    // old one is not shown for text still being checked. In all other cases the message stays
    // empty and the row is hidden.
    if (result.showsError()) {
        message = *result.error;
    } else if (validating && result.value && !result.busy) {
        message = result.value->verdict;
        isError = !result.value->valid;
    }
    // A fault of the schema points into the schema's editor.
    const bool inSchema = message.startsWith(QStringLiteral("Schema: "));
    m_banner->setErrorTarget(inSchema ? m_xsdPane->editor() : m_xmlPane->editor());
    m_banner->setMessage(message, isError);
    m_bannerRow->setVisible(!message.isEmpty());
}

QMap<QString, SavableField> XmlView::savableFields()
{
    // Restoring goes through setMode(), so the control and the computation follow; an unknown name
    // falls back to format. The lambdas hold this view and must not outlive it.
    SavableField mode{[this] { return modeName(m_mode); },
                      [this](const QString &name) {
                          setMode(name == modeName(Mode::validate) ? Mode::validate
                                  : name == modeName(Mode::minify) ? Mode::minify
                                                                   : Mode::format);
                      }};
    return {{QStringLiteral("input"), m_xml->savable()},
            {QStringLiteral("xsd"), m_xsd->savable()},
            {QStringLiteral("mode"), mode}};
}

// Constructed during static initialisation, with a function that creates the page for a given
// parent. Being static, the name does not clash with the same one in other pages.
static const ToolPageRegistration registration(Tool::xml,
                                               [](QWidget *parent) { return new XmlView(parent); });

} // namespace dexaro
