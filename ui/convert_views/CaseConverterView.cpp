/*
 * Turns one text into a set of letter-case variants and shows one row per variant. The constructor
 * builds a row for each entry of textCases() and gives the input to a LiveCompute that runs
 * CaseTools::convertAll(); its resultChanged signal leads to showCases(), which fills the rows.
 * Results are matched to rows by index alone, so convertAll() has to return its strings in the
 * order of textCases().
 */
#include "ui/convert_views/CaseConverterView.h"

#include "core/text_case/CaseTools.h"
#include "ui/kit/Kit.h"

#include <QVBoxLayout>

namespace dexaro {

namespace {

constexpr int labelWidth = 130;

} // namespace

QString CaseConverterView::sampleText()
{
    return QStringLiteral("XMLHttpRequest\nuser_first_name\nbackground-color\nThe quick brown fox\n"
                          "größe der Straße");
}

// Cuts at previewLength UTF-16 units or at the eighth line break, whichever comes first. Ten
// one-letter lines have their breaks at 1, 3, 5 and so on; the eighth, at 15, becomes the cut, so
// eight lines remain and " …" follows. Text within both limits comes back unchanged.
QString CaseConverterView::preview(const QString &text)
{
    qsizetype cut = std::min(text.size(), previewLength);
    qsizetype lineStart = 0;
    for (int line = 0; line < previewLines; ++line) {
        const qsizetype lineBreak = text.indexOf(u'\n', lineStart);
        if (lineBreak < 0 || lineBreak >= cut)
            break;
        lineStart = lineBreak + 1;
        if (line == previewLines - 1)
            cut = lineBreak;
    }
    if (cut >= text.size())
        return text;
    // The cut may fall inside a surrogate pair; keeping just the first half would leave an invalid
    // character at the end, so that half goes too.
    if (cut > 0 && text[cut - 1].isHighSurrogate())
        --cut;
    return text.first(cut) + QStringLiteral(" …");
}

CaseConverterView::CaseConverterView(QWidget *parent)
    : QWidget(parent)
    , m_input(new TextController(this))
{
    m_inputPane = new InputPane(QStringLiteral("Text"), m_input, sampleText(), this);

    m_casesPane = new Pane(QStringLiteral("Cases"), this);
    m_spinner = new SmallSpinner(m_casesPane);
    m_spinner->setVisible(false);
    m_casesPane->addHeaderAction(m_spinner);
    auto *list = new QWidget;
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 8, 0);
    rows->setSpacing(10);
    for (const TextCaseInfo &info : textCases()) {
        auto *row = new ValueRow(info.label, QString(), labelWidth, list);
        row->setObjectName(info.name);
        row->copyButton()->setEnabled(false);
        m_rows.append(row);
        rows->addWidget(row);
    }
    rows->addStretch(1);
    m_casesPane->setBody(scrollPage(list));

    auto *split = new AdaptiveSplit(m_inputPane, m_casesPane, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(split, 1);

    m_live = new LiveCompute<QStringList>(
        LiveComputeBase::Sources{m_input},
        firstInput([](const QString &text) { return CaseTools::convertAll(text); }), this);
    connect(m_live, &LiveComputeBase::resultChanged, this, &CaseConverterView::showCases);
    showCases();
}

void CaseConverterView::showCases()
{
    const LiveResult<QStringList> &result = m_live->result();
    m_spinner->setVisible(result.busy);
    if (result.busy)
        return;
    // Without a value the list is empty, and value(i) then gives an empty string for each row,
    // which blanks it and disables its Copy button.
    const QStringList cases = result.value.value_or(QStringList());
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        const QString text = cases.value(i);
        ValueRow *row = m_rows[i];
        row->setValue(preview(text));
        // The row may show a shortened text; Copy always takes the whole of it.
        row->copyButton()->setTextSource([text] { return std::optional<QString>(text); });
        row->copyButton()->setEnabled(!text.isEmpty());
    }
}

QMap<QString, SavableField> CaseConverterView::savableFields()
{
    return {{QStringLiteral("input"), m_input->savable()}};
}

static const ToolPageRegistration registration(Tool::caseConverter,
                                               [](QWidget *parent) { return new CaseConverterView(parent); });

} // namespace dexaro
