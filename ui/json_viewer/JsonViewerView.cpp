/*
 * Shows one JSON text on two stacked pages, an editor and a tree, fed by a single live parse. A
 * text change first reaches inputChanged(), which notes in m_pendingSwitch whether it should lead
 * to the tree, and then the computation. apply() sets the banners, hint, spinners and tree from
 * the current result, and uses up that note once the parse is no longer busy.
 */
#include "ui/json_viewer/JsonViewerView.h"

#include "core/json/JsonTools.h"
#include "ui/json_viewer/JsonTree.h"
#include "ui/json_viewer/JsonTreeState.h"
#include "ui/json_views/JsonSamples.h"
#include "ui/kit/Kit.h"

#include <QHBoxLayout>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace dexaro {

namespace {

// Read in place, never flattened: the input may be a 50 MB paste.
bool isBlank(const TextDocument &document)
{
    // Starts true, so a document that yields no chunk counts as blank.
    bool blank = true;
    document.forEachChunk(0, document.length(), [&blank](QStringView chunk) {
        // Each chunk overwrites the flag, so the walk has to end at the first one with text; a
        // later blank chunk would set it back to true.
        blank = chunk.trimmed().isEmpty();
        return blank;
    });
    return blank;
}

} // namespace

JsonViewerView::JsonViewerView(QWidget *parent)
    : QWidget(parent)
    , m_input(new TextController(this))
{
    // The switch flag must be set before the new result arrives, so this
    // connection comes before the computation's own.
    connect(m_input, &TextController::textChanged, this, &JsonViewerView::inputChanged);
    // The tree's first level is made with the parse, on the worker for large inputs.
    m_live = new LiveCompute<std::shared_ptr<TreeStart>>(
        LiveComputeBase::Sources{m_input},
        firstInput([](const QString &text) { return std::make_shared<TreeStart>(JsonTools::parse(text)); }),
        this);

    auto *controls = new ControlBar(this);
    m_modeChoice = Segmented::of<Mode>(
        {Mode::text, Mode::tree},
        [](const Mode &mode) { return mode == Mode::text ? QStringLiteral("Text") : QStringLiteral("Tree"); },
        m_mode, [this](const Mode &mode) { setMode(mode); }, controls);
    m_modeChoice->setObjectName(QStringLiteral("modeChoice"));
    m_spinner = new SmallSpinner(controls);
    controls->addControl(m_modeChoice);
    controls->addControl(m_spinner);
    m_comments = new CheckLabel(QStringLiteral("Allow comments"), false, controls);
    m_comments->setObjectName(QStringLiteral("allowComments"));
    m_comments->setToolTip(QStringLiteral("Accept // and /* */ comments and trailing commas"));
    controls->addControl(m_comments);
    connect(m_comments, &CheckLabel::toggled, this, [this](bool comments) {
        // Captured by value below, since the parse may run on a worker after this handler has
        // returned.
        const JsonDialect dialect = comments ? JsonDialect::comments : JsonDialect::strict;
        m_live->setCompute(firstInput([dialect](const QString &text) {
                               return std::make_shared<TreeStart>(JsonTools::parse(text, dialect));
                           }),
                           {int(dialect)});
    });

    auto *textTab = new QWidget;
    auto *textLayout = new QVBoxLayout(textTab);
    textLayout->setContentsMargins(0, 0, 0, 0);
    m_pane = new InputPane(QStringLiteral("JSON"), m_input, jsonsamples::document(), textTab);
    m_textBanner = new StatusBanner(QString(), true, textTab);
    m_textBanner->setErrorTarget(m_pane->editor());
    textLayout->addWidget(m_pane, 1);
    textLayout->addWidget(m_textBanner);

    auto *treeTab = new QWidget;
    m_treeLayout = new QVBoxLayout(treeTab);
    m_treeLayout->setContentsMargins(0, 0, 0, 0);
    m_treeHint = new Hint(QStringLiteral("Paste or open JSON in the Text tab."), treeTab);
    m_treeHint->setAlignment(Qt::AlignCenter);
    m_treeBanner = new StatusBanner(QString(), true, treeTab);
    m_treeSpinner = new SmallSpinner(treeTab);
    // The error heads the tab, one line as on the Text tab, not between the
    // stretches that centre the hint and the spinner.
    m_treeLayout->addWidget(m_treeBanner);
    m_treeLayout->addWidget(m_treeHint, 1);
    m_treeLayout->addWidget(m_treeSpinner, 1, Qt::AlignCenter);
    // Takes the room below the banner when it shows alone.
    m_treeLayout->addStretch(0);

    m_tabs = new QStackedWidget(this);
    // setMode() relies on this order: page 0 is the text, page 1 the tree.
    m_tabs->addWidget(textTab);
    m_tabs->addWidget(treeTab);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(controls);
    layout->addWidget(m_tabs, 1);

    connect(m_live, &LiveComputeBase::resultChanged, this, &JsonViewerView::apply);
    // Sets the first visibility of banners, hint and spinners. It uses the widgets made above, so
    // it has to come after them.
    apply();
}

// Reached from the mode choice and from the delayed switch in apply(), so it brings both the
// choice and the page in line.
void JsonViewerView::setMode(Mode mode)
{
    m_mode = mode;
    m_modeChoice->setCurrentIndex(mode == Mode::text ? 0 : 1);
    m_tabs->setCurrentIndex(mode == Mode::text ? 0 : 1);
}

void JsonViewerView::inputChanged()
{
    const TextDocument &document = *m_input->document();
    if (document.sameText(m_lastSeen))
        return;
    // A paste, an opened file or a loaded input arrives as a jump of two or
    // more characters; typing never switches the tab.
    const qsizetype length = document.length();
    // Going from 10 to 12 characters is a jump, 10 to 11 is not, and neither is a replacement that
    // leaves the text as long or shorter. From an empty text a single character is enough.
    const bool jump = length - m_lastSeen.length() >= 2 || (m_lastSeen.isEmpty() && length > 0);
    // Assigned anew on each change, so a character typed while a paste is still being parsed
    // cancels the switch.
    m_pendingSwitch = jump && m_mode == Mode::text && !isBlank(document);
    m_lastSeen = document.snapshot();
}

void JsonViewerView::apply()
{
    const LiveResult<std::shared_ptr<TreeStart>> &result = m_live->result();
    // Whitespace alone is blank but not empty: it shows no error, yet the hint appears only when
    // there are no characters at all.
    const bool blank = isBlank(*m_input->document());
    const bool empty = m_input->document()->isEmpty();
    m_spinner->setVisible(result.busy);

    const bool failed = result.showsError() && !blank;
    const QString message = failed ? QStringLiteral("Invalid JSON: ") + *result.error : QString();
    m_textBanner->setVisible(failed);
    m_treeBanner->setVisible(failed);
    if (failed) {
        m_textBanner->setMessage(message, true);
        m_treeBanner->setMessage(message, true);
    }

    const bool hasDocument = result.value && *result.value && !empty && !failed;
    m_treeHint->setVisible(empty);
    // Only for a parse with no tree to show; otherwise the tree stays up and is itself marked
    // busy.
    m_treeSpinner->setVisible(!hasDocument && result.busy && !empty);
    if (hasDocument) {
        // A change of the busy state alone brings the same document again, and the tree widget is
        // then kept rather than rebuilt.
        if (!m_tree || m_tree->document() != (*result.value)->document()) {
            delete m_tree;
            m_tree = new JsonTree(**result.value);
            m_tree->setObjectName(QStringLiteral("jsonTree"));
            m_treeLayout->addWidget(m_tree, 1);
        }
        m_tree->setBusy(result.busy);
        m_tree->show();
    } else if (m_tree) {
        delete m_tree;
        m_tree = nullptr;
    }

    // The note has to outlast the busy results, and is cleared even when the parse fails, so a
    // later correction by typing does not switch the tab.
    if (!result.busy && m_pendingSwitch) {
        m_pendingSwitch = false;
        if (result.value && !result.error) {
            // Runs on a later turn of the event loop, when the user may have changed the mode or
            // left the page, so both are checked again. With this as context, the call is dropped
            // if the view is destroyed first.
            QTimer::singleShot(0, this, [this] {
                if (isVisible() && m_mode == Mode::text)
                    setMode(Mode::tree);
            });
        }
    }
}

QMap<QString, SavableField> JsonViewerView::savableFields()
{
    // Only the input text is offered; the mode and the comments option are not part of it.
    return {{QStringLiteral("input"), m_input->savable()}};
}

static const ToolPageRegistration registration(Tool::jsonViewer,
                                               [](QWidget *parent) { return new JsonViewerView(parent); });

} // namespace dexaro
