/*
 * Reads an integer in a chosen base and shows it in four fixed bases, one selectable base and
 * several two's-complement widths. The dropdowns and the checkbox store their choice in a member
 * and call optionsChanged(), which gives m_live a new conversion function. showResult() then
 * spreads the BaseConversion over the rows by position. That position is the only link between
 * value and row, so the order in which the constructor creates the rows is part of the contract.
 */
#include "ui/convert_views/NumberBaseView.h"

#include "ui/kit/Kit.h"

#include <QLabel>
#include <QVBoxLayout>

namespace dexaro {

namespace {

constexpr int inputHeight = 150;
constexpr int labelWidth = 110;

QString baseLabel(const int &base)
{
    return QStringLiteral("Base %1").arg(base);
}

// A number that does not fit the width shows the explanation from the conversion instead of a
// pattern.
QString widthText(const TwosComplement &view)
{
    if (!view.fits)
        return view.message;
    return QStringLiteral("%1 · signed %2 · unsigned %3\n%4")
        .arg(view.hexadecimal, view.asSigned, view.asUnsigned, view.binary);
}

} // namespace

// Both ends are included, so minimumBase and maximumBase can themselves be chosen.
QList<int> NumberBaseView::bases()
{
    QList<int> all;
    for (int base = NumberBase::minimumBase; base <= NumberBase::maximumBase; ++base)
        all.append(base);
    return all;
}

// The samples for 2, 8 and 16 carry a prefix, and two of them group digits with underscores:
// 0b1111_1111 is 255 and 0o755 is 493. The other bases write one large number in their own digits;
// it is parsed once, on the first call.
QString NumberBaseView::sampleFor(int base)
{
    // A number past 64 bits, so the sample shows both arbitrary size and
    // the "does not fit" views; negative to show the sign.
    static const BigInteger sample = NumberBase::parse(u"-123456789012345678901234567890", 10);
    switch (base) {
    case 2:
        return QStringLiteral("0b1111_1111");
    case 8:
        return QStringLiteral("0o755");
    case 16:
        return QStringLiteral("0xDEAD_BEEF");
    default:
        return NumberBase::format(sample, base);
    }
}

NumberBaseView::NumberBaseView(QWidget *parent)
    : QWidget(parent)
    , m_input(new TextController(this))
{
    m_inputPane = new InputPane(QStringLiteral("Number"), m_input, sampleFor(m_fromBase), this);
    m_inputPane->setFixedHeight(inputHeight);

    auto *controls = new ControlBar(this);
    controls->addControl(new Hint(QStringLiteral("From"), this));
    m_from = Dropdown::of<int>(
        bases(), baseLabel, m_fromBase,
        [this](const int &base) {
            m_fromBase = base;
            optionsChanged();
        },
        this);
    m_from->setObjectName(QStringLiteral("fromChoice"));
    m_from->setAccessibleName(QStringLiteral("Input base"));
    controls->addControl(m_from);
    controls->addControl(new Hint(QStringLiteral("Also show"), this));
    m_to = Dropdown::of<int>(
        bases(), baseLabel, m_toBase,
        [this](const int &base) {
            m_toBase = base;
            optionsChanged();
        },
        this);
    m_to->setObjectName(QStringLiteral("toChoice"));
    m_to->setAccessibleName(QStringLiteral("Output base"));
    controls->addControl(m_to);
    m_groupCheck = new CheckLabel(QStringLiteral("Group digits"), m_group, this);
    m_groupCheck->setObjectName(QStringLiteral("groupCheck"));
    connect(m_groupCheck, &CheckLabel::toggled, this, [this](bool checked) {
        m_group = checked;
        optionsChanged();
    });
    controls->addControl(m_groupCheck);
    m_spinner = new SmallSpinner(this);
    m_spinner->setVisible(false);
    controls->addControl(m_spinner);

    m_error = new StatusBanner(QString(), true, this);
    m_error->setObjectName(QStringLiteral("errorBanner"));
    m_error->setVisible(false);

    auto *values = new SectionCard(QStringLiteral("Bases"));
    // The 0 stands for the base chosen under "Also show". It has to stay last, because
    // optionsChanged() relabels the last row and showResult() puts the custom value in fifth
    // place.
    for (int base : {2, 8, 10, 16, 0}) {
        auto *row = new ValueRow(base ? NumberBase::baseName(base) : NumberBase::baseName(m_toBase),
                                 QString(), labelWidth, values);
        row->setObjectName(base ? QStringLiteral("base%1").arg(base) : QStringLiteral("customBase"));
        m_baseRows.append(row);
        values->addWidget(row);
    }
    auto *widths = new SectionCard(QStringLiteral("Two's complement"));
    // One row per width, in the order of twosComplementWidths(); showResult() looks up
    // conversion.widths with the same index.
    for (int bits : NumberBase::twosComplementWidths()) {
        auto *row = new ValueRow(QStringLiteral("%1-bit").arg(bits), QString(), labelWidth, widths);
        row->setObjectName(QStringLiteral("bits%1").arg(bits));
        m_widthRows.append(row);
        widths->addWidget(row);
    }
    auto *results = new QWidget;
    auto *resultsLayout = new QVBoxLayout(results);
    resultsLayout->setContentsMargins(0, 0, 0, 0);
    resultsLayout->setSpacing(0);
    resultsLayout->addWidget(values);
    resultsLayout->addWidget(widths);
    resultsLayout->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(m_inputPane);
    layout->addWidget(controls);
    layout->addWidget(m_error);
    layout->addWidget(scrollPage(results), 1);

    // The bases 10 and 36 without grouping equal the members' defaults; optionsChanged() below
    // replaces this function with one that uses the current choices.
    m_live = new LiveCompute<BaseConversion>(
        LiveComputeBase::Sources{m_input},
        [](const QStringList &inputs) { return NumberBase::convert(inputs.value(0), 10, 36, false); }, this);
    // Only white space is no number yet, not an error.
    m_live->setIsEmpty([](const QStringList &inputs) { return inputs.value(0).trimmed().isEmpty(); });
    connect(m_live, &LiveComputeBase::resultChanged, this, &NumberBaseView::showResult);
    optionsChanged();
}

// Applies the bases and the grouping to the label, the sample and the computation. The typed text
// is left alone and merely read anew: "10" means ten under base 10 and sixteen under base 16.
void NumberBaseView::optionsChanged()
{
    const int from = m_fromBase;
    const int to = m_toBase;
    const bool group = m_group;
    // The last row's label names the chosen base (the row's only label).
    if (auto *label = m_baseRows.last()->findChild<QLabel *>())
        label->setText(NumberBase::baseName(to));
    m_inputPane->setSample(sampleFor(from));
    // The function holds copies of the options and never touches the view. The list behind it
    // names the same three values, so the two must be kept in step.
    m_live->setCompute(
        [from, to, group](const QStringList &inputs) {
            return NumberBase::convert(inputs.value(0), from, to, group);
        },
        {from, to, group});
    showResult();
}

// Leaves the old values standing while a computation is busy, so the rows do not flicker to empty
// between keystrokes. An error or empty input brings no value, and the base rows are then blanked
// with Copy disabled.
void NumberBaseView::showResult()
{
    const LiveResult<BaseConversion> &result = m_live->result();
    m_spinner->setVisible(result.busy);
    if (result.busy)
        return;
    m_error->setVisible(result.showsError());
    if (result.showsError())
        m_error->setMessage(*result.error, true);
    const BaseConversion conversion = result.value.value_or(BaseConversion{});
    // Same order as the rows: 2, 8, 10, 16 and then the chosen base. The loop below indexes this
    // list unchecked, so a new row needs an entry here as well.
    const QStringList values = {conversion.binary, conversion.octal, conversion.decimal,
                                conversion.hexadecimal, conversion.custom};
    for (qsizetype i = 0; i < m_baseRows.size(); ++i) {
        m_baseRows[i]->setValue(values[i]);
        m_baseRows[i]->copyButton()->setEnabled(!values[i].isEmpty());
    }
    for (qsizetype i = 0; i < m_widthRows.size(); ++i) {
        // value(i) returns a default-constructed view when the list is too short, which keeps the
        // loop within bounds when there is no result.
        const TwosComplement view = conversion.widths.value(i);
        m_widthRows[i]->setValue(conversion.widths.isEmpty() ? QString() : widthText(view));
        // Copy takes the pattern itself, in hexadecimal.
        const QString pattern = view.hexadecimal;
        m_widthRows[i]->copyButton()->setTextSource([pattern] { return std::optional<QString>(pattern); });
        // A number too large for this width has no pattern to copy.
        m_widthRows[i]->copyButton()->setEnabled(view.fits);
    }
}

// Only the typed number is saved; the two bases and the grouping are not among the fields.
QMap<QString, SavableField> NumberBaseView::savableFields()
{
    return {{QStringLiteral("input"), m_input->savable()}};
}

static const ToolPageRegistration registration(Tool::numberBase,
                                               [](QWidget *parent) { return new NumberBaseView(parent); });

} // namespace dexaro
