/*
 * Compares two JSON texts and shows their differences as a summary line and a list. Each option
 * change goes through rebuild, which captures the current settings in a new compute function for
 * m_live; that function calls diffTask with the two texts. When a result arrives, apply decides
 * which of the hint, spinner, banner or list is visible and fills it. The JSON Patch is kept out
 * of this path: patchTask builds it from the current texts when its button asks for it.
 */
#include "ui/json_views/JsonDiffView.h"

#include "core/json/JsonPatch.h"
#include "core/json/JsonTools.h"
#include "ui/json_views/DiffList.h"
#include "ui/kit/Kit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace dexaro {

QString JsonDiffView::originalSample()
{
    return QStringLiteral(R"({
  "name": "Dexaro",
  "version": 1,
  "tools": ["json", "hash"],
  "users": [
    {"id": 1, "name": "Mira", "role": "admin"},
    {"id": 2, "name": "Tomas", "role": "dev"},
    {"id": 3, "name": "Nadia", "role": "dev"}
  ],
  "settings": {"theme": "light"}
})");
}

// Against the original sample, user 3 moves to the front with a new role, user 2 is gone and user
// 4 is new. Matching by index and matching by id therefore pair up different users and give
// different lists.
QString JsonDiffView::modifiedSample()
{
    return QStringLiteral(R"({
  "name": "Dexaro",
  "version": 2,
  "tools": ["json", "hash", "sql"],
  "users": [
    {"id": 3, "name": "Nadia", "role": "admin"},
    {"id": 1, "name": "Mira", "role": "admin"},
    {"id": 4, "name": "Oren", "role": "dev"}
  ],
  "settings": {"theme": "dark", "zoom": 110}
})");
}

namespace {

// Both sides share one banner, so the side's name is put in front of the parser's message, as in
// "Original: …".
JsonValuePtr parseSide(const QString &side, const QString &text, JsonDialect dialect)
{
    try {
        return JsonTools::parse(text, dialect);
    } catch (const ToolException &e) {
        throw ToolException(side + QStringLiteral(": ") + e.message());
    }
}

} // namespace

// Takes all it needs as arguments and touches no widget, so the compute function can call it
// without the view. The original is parsed first, so if both texts are invalid the error names
// that side. Ignored members are removed from both documents before the comparison and so cannot
// appear as differences.
QList<JsonDifference> JsonDiffView::diffTask(const QString &left, const QString &right, ArrayMatch mode,
                                             const QString &keyName, JsonDialect dialect,
                                             const QSet<QString> &ignoredKeys)
{
    const JsonValuePtr original =
        JsonPatch::withoutKeys(parseSide(QStringLiteral("Original"), left, dialect), ignoredKeys);
    const JsonValuePtr modified =
        JsonPatch::withoutKeys(parseSide(QStringLiteral("Modified"), right, dialect), ignoredKeys);
    return JsonTools::diff(*original, *modified, mode, keyName);
}

// Parses and strips the texts just as diffTask does, but takes no array mode or key name: the
// choice for arrays affects the list and not the patch. Invalid input leaves as a ToolException
// for the caller to handle.
QString JsonDiffView::patchTask(const QString &left, const QString &right, JsonDialect dialect,
                                const QSet<QString> &ignoredKeys)
{
    const JsonValuePtr original =
        JsonPatch::withoutKeys(parseSide(QStringLiteral("Original"), left, dialect), ignoredKeys);
    const JsonValuePtr modified =
        JsonPatch::withoutKeys(parseSide(QStringLiteral("Modified"), right, dialect), ignoredKeys);
    return JsonPatch::between(*original, *modified);
}

JsonDiffView::JsonDiffView(QWidget *parent)
    : QWidget(parent)
    , m_left(new TextController(this))
    , m_right(new TextController(this))
{
    auto *split = new AdaptiveSplit(this);
    split->addWidget(new InputPane(QStringLiteral("Original"), m_left, originalSample()));
    split->addWidget(new InputPane(QStringLiteral("Modified"), m_right, modifiedSample()));

    auto *options = new ControlBar(this);
    auto *arraysLabel = new QLabel(QStringLiteral("Arrays"), options);
    kitstyle::followTheme(arraysLabel, [arraysLabel] {
        arraysLabel->setStyleSheet(QStringLiteral("color: %1;").arg(kitstyle::css(Palette::current().muted)));
    });
    options->addControl(arraysLabel);
    m_modeChoice = Segmented::of<ArrayMatch>(
        {ArrayMatch::byIndex, ArrayMatch::ignoreOrder, ArrayMatch::byKey}, arrayMatchLabel, m_mode,
        [this](const ArrayMatch &mode) {
            // Stored before rebuild is called, since rebuild reads the mode from the member.
            m_mode = mode;
            rebuild();
        },
        options);
    m_modeChoice->setObjectName(QStringLiteral("arrayMode"));
    options->addControl(m_modeChoice);
    m_keyField = new ValueField(QStringLiteral("Key, e.g. id"), options);
    m_keyField->setObjectName(QStringLiteral("keyField"));
    // Set before the signal is connected, so filling in the default does not count as an edit.
    m_keyField->setText(QStringLiteral("id"));
    m_keyField->setFixedWidth(140);
    options->addControl(m_keyField);
    connect(m_keyField, &ValueField::textChanged, this, [this] {
        // The key name has an effect only when arrays are matched by key, so edits in the other
        // modes start nothing.
        if (m_mode == ArrayMatch::byKey)
            rebuild();
    });
    m_ignoreKeys = new ValueField(QStringLiteral("Ignore keys, e.g. etag"), options);
    m_ignoreKeys->setObjectName(QStringLiteral("ignoreKeys"));
    m_ignoreKeys->setToolTip(
        QStringLiteral("Members with these names (comma-separated) are left out at any depth"));
    m_ignoreKeys->setFixedWidth(240);
    options->addControl(m_ignoreKeys);
    connect(m_ignoreKeys, &ValueField::textChanged, this, &JsonDiffView::rebuild);
    m_comments = new CheckLabel(QStringLiteral("Allow comments"), false, options);
    m_comments->setObjectName(QStringLiteral("allowComments"));
    m_comments->setToolTip(QStringLiteral("Accept // and /* */ comments and trailing commas"));
    options->addControl(m_comments);
    connect(m_comments, &CheckLabel::toggled, this, &JsonDiffView::rebuild);

    // The order of the sources fixes the order of the inputs: index 0 is the original and index 1
    // the modified text, as rebuild's compute function expects.
    m_live = new LiveCompute<QList<JsonDifference>>(LiveComputeBase::Sources{m_left, m_right}, {}, this);
    // One empty side is enough to count as empty, since there is nothing to compare it with. value
    // gives an empty string for an index that is not there.
    m_live->setIsEmpty(
        [](const QStringList &inputs) { return inputs.value(0).isEmpty() || inputs.value(1).isEmpty(); });

    // Results: one of the hint, the spinner, the banner or the summary and list.
    auto *results = new QWidget(this);
    auto *resultsLayout = new QVBoxLayout(results);
    resultsLayout->setContentsMargins(0, 0, 0, 0);
    m_emptyHint = new Hint(QStringLiteral("Enter JSON on both sides to compare."), results);
    m_emptyHint->setAlignment(Qt::AlignCenter);
    m_comparing = new QWidget(results);
    auto *comparingLayout = new QHBoxLayout(m_comparing);
    comparingLayout->setContentsMargins(4, 0, 0, 0);
    comparingLayout->addWidget(new SmallSpinner(m_comparing));
    comparingLayout->addWidget(new Hint(QStringLiteral("Comparing…"), m_comparing));
    comparingLayout->addStretch();
    m_banner = new StatusBanner(QString(), true, results);
    m_resultRow = new QWidget(results);
    auto *rowLayout = new QHBoxLayout(m_resultRow);
    rowLayout->setContentsMargins(2, 4, 0, 0);
    m_summary = new QLabel(m_resultRow);
    m_summary->setObjectName(QStringLiteral("summary"));
    m_summary->setTextFormat(Qt::RichText);
    m_copy = new CopyButton(QStringLiteral("Copy"), m_resultRow);
    // Built when pressed: a large comparison's full text is not made on every update.
    m_copy->setTextSource([this] { return std::optional<QString>(plainText(m_list->differences())); });
    m_copyPatch = new CopyButton(QStringLiteral("Copy as JSON Patch"), m_resultRow);
    m_copyPatch->setObjectName(QStringLiteral("copyPatch"));
    m_copyPatch->setToolTip(QStringLiteral("Operations that turn the original into the modified document"));
    // Runs on demand and reads the editors and options as they are at that moment.
    m_copyPatch->setTextSource([this]() -> std::optional<QString> {
        try {
            return patchTask(m_left->text(), m_right->text(), dialect(),
                             JsonPatch::keyList(m_ignoreKeys->text()));
        } catch (const ToolException &) {
            return std::nullopt; // the list is shown only for valid inputs
        }
    });
    rowLayout->addWidget(m_summary, 1);
    rowLayout->addWidget(m_copyPatch);
    rowLayout->addWidget(m_copy);
    m_list = new DiffList;
    m_list->setObjectName(QStringLiteral("differences"));
    auto *listPanel = new OutlinedBox(m_list, 8, 0, results);
    listPanel->setFilled(true);
    listPanel->layout()->setContentsMargins(1, 4, 1, 4); // rows stay clear of the rounded corners
    m_listPanel = listPanel;
    resultsLayout->addWidget(m_emptyHint, 1);
    resultsLayout->addWidget(m_comparing);
    resultsLayout->addWidget(m_banner);
    resultsLayout->addWidget(m_resultRow);
    resultsLayout->addWidget(m_listPanel, 1);
    // Keeps a lone banner at the top instead of stretching it.
    resultsLayout->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(split, 3);
    layout->addWidget(options);
    layout->addWidget(results, 2);

    connect(m_live, &LiveComputeBase::resultChanged, this, &JsonDiffView::apply);
    // The summary's HTML has palette colours written into it, so a theme change has to build it
    // again.
    kitstyle::followTheme(this, [this] { apply(); });
    // Comes last because rebuild and the apply inside it use the option fields, m_live and the
    // result widgets, which must all exist by then.
    rebuild();
}

// A blank field falls back to "id", so matching by key always has a name to work with; spaces
// around a name are dropped.
QString JsonDiffView::keyName() const
{
    const QString key = m_keyField->text().trimmed();
    return key.isEmpty() ? QStringLiteral("id") : key;
}

JsonDialect JsonDiffView::dialect() const
{
    return m_comments->isChecked() ? JsonDialect::comments : JsonDialect::strict;
}

// Reads every option into a local first, and the compute function captures those by value. It
// therefore keeps working with the settings it was made for, even if the user changes a field
// meanwhile.
void JsonDiffView::rebuild()
{
    m_keyField->setVisible(m_mode == ArrayMatch::byKey);
    const ArrayMatch mode = m_mode;
    const QString key = keyName();
    const JsonDialect dialect = this->dialect();
    const QSet<QString> ignored = JsonPatch::keyList(m_ignoreKeys->text());
    // A QSet has no fixed order, so the names are sorted: typing "a, b" or "b, a" then gives equal
    // dependencies.
    QStringList ignoredSorted = ignored.values();
    ignoredSorted.sort();
    QVariantList dependencies{int(mode), int(dialect), ignoredSorted};
    // The key joins the dependencies only in the mode that uses it, so in the other modes its
    // value makes no difference to them.
    if (mode == ArrayMatch::byKey)
        dependencies.append(key);
    m_live->setCompute(
        [mode, key, dialect, ignored](const QStringList &inputs) {
            return diffTask(inputs.value(0), inputs.value(1), mode, key, dialect, ignored);
        },
        dependencies);
    apply();
}

// Safe to repeat at any time, as it derives everything from the current texts and m_live's result.
// An empty side overrules whatever result is still held, so only the hint shows. The list and the
// "equivalent" message also need a value and no run in progress: a finished empty list means
// equivalent, a finished list with entries is shown.
void JsonDiffView::apply()
{
    const LiveResult<QList<JsonDifference>> &result = m_live->result();
    const bool empty = m_left->document()->isEmpty() || m_right->document()->isEmpty();
    const bool failed = !empty && result.showsError();
    const bool equivalent = !empty && !result.busy && result.value && result.value->isEmpty();
    const bool listed = !empty && !result.busy && result.value && !result.value->isEmpty();
    m_emptyHint->setVisible(empty);
    m_comparing->setVisible(!empty && result.busy);
    m_banner->setVisible(failed || equivalent);
    if (failed)
        m_banner->setMessage(*result.error, true);
    else if (equivalent)
        m_banner->setMessage(QStringLiteral("The documents are equivalent"), false);
    m_resultRow->setVisible(listed);
    m_listPanel->setVisible(listed);
    // The list keeps its old entries while hidden; they are compared with the new ones when it is
    // shown again.
    if (!listed)
        return;

    const QList<JsonDifference> &differences = *result.value;
    // setDifferences drops the selection and scrolls to the top, so it is skipped when the entries
    // are the same, for example after a theme change.
    if (m_list->differences() != differences)
        m_list->setDifferences(differences);
    const Palette &palette = Palette::current();
    const QFont title = kitstyle::smallTitle(this);
    // The plural ending is the third argument: 1 gives "1 difference", 3 gives "3 differences".
    QString summary = QStringLiteral("<span style=\"font-weight:600; color:%1;\">%2 difference%3</span>")
                          .arg(palette.text.name(), TextStatusLine::grouped(differences.size()),
                               differences.size() == 1 ? QString() : QStringLiteral("s"));
    for (DiffKind kind : {DiffKind::added, DiffKind::removed, DiffKind::changed}) {
        const qsizetype count = std::count_if(differences.begin(), differences.end(),
                                              [kind](const JsonDifference &d) { return d.kind == kind; });
        // Kinds that do not occur are left out: two added and one changed give "3 differences"
        // followed by those two counts, with no entry for removed.
        if (count == 0)
            continue;
        summary +=
            QStringLiteral("&nbsp;&nbsp;&nbsp;<span style=\"color:%1; font-size:small;\">%2%3 %4</span>")
                .arg(diffKindColor(kind).name(), diffKindSymbol(kind), TextStatusLine::grouped(count),
                     diffKindName(kind));
    }
    m_summary->setFont(title);
    m_summary->setText(summary);
}

// The keys are fixed names separate from the pane titles, so a title can be reworded without
// changing them.
QMap<QString, SavableField> JsonDiffView::savableFields()
{
    return {{QStringLiteral("original"), m_left->savable()},
            {QStringLiteral("modified"), m_right->savable()}};
}

// Constructed during static initialisation, so no other code has to name this class to register
// it. The page itself is built only when the function passed here is called, with the parent it is
// given.
static const ToolPageRegistration registration(Tool::jsonDiff,
                                               [](QWidget *parent) { return new JsonDiffView(parent); });

} // namespace dexaro
