/*
 * Builds the page that compares two texts and keeps it in step with its inputs. The two text
 * controllers feed a live computation; recompute gives it a function bound to the current options,
 * and when a result arrives apply decides what is visible: hint, banner, summary row or list of
 * differences. step and the copy button read the comparison back from the view, so they act on
 * what is displayed. The constructor must create the view and the live computation before it calls
 * recompute.
 */
#include "ui/text_compare/TextCompareView.h"

#include "core/text_diff/UnifiedDiff.h"
#include "ui/kit/Kit.h"
#include "ui/text_compare/DiffView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QShortcut>
#include <QVBoxLayout>

namespace dexaro {
namespace {

constexpr char16_t arrowUp = 0xE316;   // keyboard_arrow_up
constexpr char16_t arrowDown = 0xE313; // keyboard_arrow_down

QString plural(qsizetype n, const QString &word)
{
    return TextStatusLine::grouped(n) + QLatin1Char(' ') + word + (n == 1 ? QString() : QStringLiteral("s"));
}

} // namespace

QString TextCompareView::originalSample()
{
    return QStringLiteral("# Release checklist\n"
                          "\n"
                          "1. Update the version number\n"
                          "2. Run the tests\n"
                          "3. Write the release notes\n"
                          "4. Tag the release\n"
                          "5. Publish the packages\n"
                          "\n"
                          "Owner: Mira\n");
}

QString TextCompareView::modifiedSample()
{
    return QStringLiteral("# Release checklist\n"
                          "\n"
                          "1. Update the version number\n"
                          "2. Run the tests on every platform\n"
                          "3. Write the release notes\n"
                          "4. Tag the release\n"
                          "5. Publish the packages\n"
                          "6. Announce the release\n"
                          "\n"
                          "Owner: Nadia\n");
}

QString TextCompareView::summaryText(const TextDiffResult &diff)
{
    return plural(diff.blocks.size(), QStringLiteral("change")) + QStringLiteral(" · +") +
           TextStatusLine::grouped(diff.addedLines()) + QStringLiteral(" −") +
           TextStatusLine::grouped(diff.removedLines()) + QStringLiteral(" lines");
}

TextCompareView::TextCompareView(QWidget *parent)
    : QWidget(parent)
    , m_left(new TextController(this))
    , m_right(new TextController(this))
{
    auto *split = new AdaptiveSplit(this);
    split->addWidget(new InputPane(QStringLiteral("Original"), m_left, originalSample()));
    split->addWidget(new InputPane(QStringLiteral("Modified"), m_right, modifiedSample()));

    auto *options = new ControlBar(this);
    // The callback reads m_view, which is created further down, so the choice must not change
    // before then. The starting value has to equal DiffView's own default, because the view is
    // told its layout only when the choice changes.
    m_layoutChoice = Segmented::of<DiffLayout>(
        {DiffLayout::sideBySide, DiffLayout::inlined}, diffLayoutLabel, DiffLayout::sideBySide,
        [this](const DiffLayout &layout) { m_view->setLayoutMode(layout); }, options);
    m_layoutChoice->setObjectName(QStringLiteral("layout"));
    options->addControl(m_layoutChoice);
    m_ignoreWhitespace = new CheckLabel(QStringLiteral("Ignore whitespace"), false, options);
    m_ignoreWhitespace->setObjectName(QStringLiteral("ignoreWhitespace"));
    m_ignoreCase = new CheckLabel(QStringLiteral("Ignore case"), false, options);
    m_ignoreCase->setObjectName(QStringLiteral("ignoreCase"));
    m_ignoreLineEndings = new CheckLabel(QStringLiteral("Ignore line endings"), false, options);
    m_ignoreLineEndings->setObjectName(QStringLiteral("ignoreLineEndings"));
    for (CheckLabel *check : {m_ignoreWhitespace, m_ignoreCase, m_ignoreLineEndings}) {
        options->addControl(check);
        connect(check, &QAbstractButton::toggled, this, &TextCompareView::recompute);
    }

    // Starts with no function to run; recompute supplies it at the end. The order of the sources
    // fixes which text is input 0 (original) and which is input 1 (modified).
    m_live = new LiveCompute<TextComparisonPtr>(LiveComputeBase::Sources{m_left, m_right}, {}, this);

    // Results: the hint, the banner, or the summary row and the differences.
    auto *results = new QWidget(this);
    auto *resultsLayout = new QVBoxLayout(results);
    resultsLayout->setContentsMargins(0, 0, 0, 0);
    m_emptyHint = new Hint(QStringLiteral("Enter text on both sides to compare."), results);
    m_emptyHint->setAlignment(Qt::AlignCenter);
    m_banner = new StatusBanner(QString(), true, results);
    m_resultRow = new QWidget(results);
    auto *rowLayout = new QHBoxLayout(m_resultRow);
    rowLayout->setContentsMargins(2, 0, 0, 4);
    m_summary = new QLabel(m_resultRow);
    m_summary->setObjectName(QStringLiteral("summary"));
    // A long summary is cut rather than widening the window.
    m_summary->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_comparing = new QWidget(m_resultRow);
    auto *comparingLayout = new QHBoxLayout(m_comparing);
    comparingLayout->setContentsMargins(8, 0, 0, 0);
    comparingLayout->addWidget(new SmallSpinner(m_comparing));
    comparingLayout->addWidget(new Hint(QStringLiteral("Comparing…"), m_comparing));
    m_previous = new KitButton(QStringLiteral("Previous difference (Shift+F7)"), arrowUp,
                               KitButton::Look::icon, m_resultRow);
    m_previous->setObjectName(QStringLiteral("previousDifference"));
    m_next =
        new KitButton(QStringLiteral("Next difference (F7)"), arrowDown, KitButton::Look::icon, m_resultRow);
    m_next->setObjectName(QStringLiteral("nextDifference"));
    m_copy = new CopyButton(QStringLiteral("Copy as unified diff"), m_resultRow);
    m_copy->setObjectName(QStringLiteral("copyUnified"));
    // Written when pressed: a large comparison's diff text is not made on every update.
    m_copy->setTextSource([this]() -> std::optional<QString> {
        const TextComparisonPtr &comparison = m_view->comparison();
        if (!comparison)
            return QString();
        return UnifiedDiff::format(comparison->diff, QStringLiteral("Original"), QStringLiteral("Modified"));
    });
    // The summary takes the free width (it may be cut short, never pushed out).
    rowLayout->addWidget(m_summary, 1);
    rowLayout->addWidget(m_comparing);
    rowLayout->addWidget(m_previous);
    rowLayout->addWidget(m_next);
    rowLayout->addWidget(m_copy);
    m_view = new DiffView;
    m_view->setObjectName(QStringLiteral("differences"));
    auto *panel = new OutlinedBox(m_view, 8, 0, results);
    panel->setFilled(true);
    m_viewPanel = panel;
    resultsLayout->addWidget(m_emptyHint, 1);
    resultsLayout->addWidget(m_banner);
    resultsLayout->addWidget(m_resultRow);
    resultsLayout->addWidget(m_viewPanel, 1);
    // With the hint and the list hidden, this takes the spare height and keeps the banner or
    // summary row at the top.
    resultsLayout->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(split, 1);
    layout->addWidget(options);
    layout->addWidget(results, 1);

    connect(m_previous, &QAbstractButton::clicked, this, &TextCompareView::previousDifference);
    connect(m_next, &QAbstractButton::clicked, this, &TextCompareView::nextDifference);
    auto *next = new QShortcut(QKeySequence(Qt::Key_F7), this);
    // The keys work while the focus is on the page or one of its children, so they do not clash
    // with the same keys elsewhere in the window.
    next->setContext(Qt::WidgetWithChildrenShortcut);
    connect(next, &QShortcut::activated, this, &TextCompareView::nextDifference);
    auto *previous = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F7), this);
    previous->setContext(Qt::WidgetWithChildrenShortcut);
    connect(previous, &QShortcut::activated, this, &TextCompareView::previousDifference);

    connect(m_live, &LiveComputeBase::resultChanged, this, &TextCompareView::apply);
    // The summary font is set in apply, so a change of theme runs it again even though the result
    // is unchanged.
    kitstyle::followTheme(this, [this] { apply(); });
    recompute();
}

// The values are matched by position, so this order must follow the members of TextDiffOptions.
TextDiffOptions TextCompareView::options() const
{
    return {m_ignoreWhitespace->isChecked(), m_ignoreCase->isChecked(), m_ignoreLineEndings->isChecked()};
}

// Runs at construction and whenever an option is toggled. The options are copied into the function
// because the comparison is made off the UI thread, where the check boxes must not be read.
void TextCompareView::recompute()
{
    const TextDiffOptions chosen = options();
    m_live->setCompute(
        [chosen](const QStringList &inputs) {
            return TextComparison::of(inputs.value(0), inputs.value(1), chosen);
        },
        {chosen.ignoreWhitespace, chosen.ignoreCase, chosen.ignoreLineEndings});
}

void TextCompareView::apply()
{
    const LiveResult<TextComparisonPtr> &result = m_live->result();
    const bool empty = m_left->isEmpty() && m_right->isEmpty();
    // Two empty texts show the hint, so a value still held by the live result is passed over in
    // that case; one empty side is still compared.
    const TextComparisonPtr comparison = !empty && result.value ? *result.value : nullptr;
    const bool failed = !empty && result.showsError();
    // Equality is announced only once the computation is idle, while a list of differences may
    // stay on screen during a new one. A held result with differences and busy set thus shows the
    // list, the summary and "Comparing…" together, with the buttons off.
    const bool equal = comparison && comparison->diff.isEqual() && !result.busy;
    const bool listed = comparison && !comparison->diff.isEqual();

    m_emptyHint->setVisible(empty);
    m_banner->setVisible(failed || equal);
    // An error wins over equality. The wording for equal texts depends on the options stored in
    // the comparison, not on the check boxes, which may have changed since.
    if (failed)
        m_banner->setMessage(*result.error, true);
    else if (equal)
        m_banner->setMessage(comparison->diff.options.any()
                                 ? QStringLiteral("No differences, apart from what is ignored")
                                 : QStringLiteral("The texts are identical"),
                             false);
    m_resultRow->setVisible(!empty && (listed || result.busy));
    m_comparing->setVisible(!empty && result.busy);
    m_viewPanel->setVisible(listed);
    // Left alone when the pointer is the same, as on a theme change with differences listed, so
    // the list is not set anew. Equal texts clear the view: their comparison is non-null but not
    // listed.
    if (m_view->comparison() != comparison)
        m_view->setComparison(listed ? comparison : nullptr);
    const bool navigable = listed && !result.busy;
    m_previous->setEnabled(navigable);
    m_next->setEnabled(navigable);
    m_copy->setEnabled(navigable);
    m_summary->setVisible(listed);
    if (listed) {
        m_summary->setFont(kitstyle::smallTitle(this));
        m_summary->setText(summaryText(comparison->diff));
    }
}

void TextCompareView::step(int direction)
{
    const TextComparisonPtr &comparison = m_view->comparison();
    // A count of zero must leave here: std::clamp needs a lower bound not above the upper one, and
    // count - 1 would be -1.
    if (!comparison || comparison->rows.blockCount() == 0)
        return;
    const qsizetype count = comparison->rows.blockCount();
    const qsizetype current = m_view->currentBlock();
    qsizetype target;
    // With no current block, going forward starts at the first and going back at the last.
    // Otherwise the ends do not wrap: with 3 blocks and current 2, a step of 1 gives 3, which is
    // clamped back to 2.
    if (current < 0)
        target = direction > 0 ? 0 : count - 1;
    else
        target = std::clamp<qsizetype>(current + direction, 0, count - 1);
    m_view->setCurrentBlock(target);
}

void TextCompareView::nextDifference()
{
    step(1);
}

void TextCompareView::previousDifference()
{
    step(-1);
}

// Offers the two texts; the compare options and the layout are not among the saved fields.
QMap<QString, SavableField> TextCompareView::savableFields()
{
    return {{QStringLiteral("original"), m_left->savable()},
            {QStringLiteral("modified"), m_right->savable()}};
}

// Constructed during static initialisation, which is why nothing else here refers to it; it is
// given the function that creates the page.
static const ToolPageRegistration registration(Tool::textCompare,
                                               [](QWidget *parent) { return new TextCompareView(parent); });

} // namespace dexaro
