/*
 * Feeds typed SQL through a formatting function and replaces that function whenever an option
 * changes. The two option members hold the state: each control stores its new value first and then
 * calls rebuild, which makes a new function from both. The function itself never looks at the
 * widgets.
 */
#include "ui/text_views/SqlView.h"

#include "core/sql/SqlFormatter.h"
#include "core/sql/SqlSyntax.h"
#include "ui/kit/Kit.h"

#include <QVBoxLayout>

namespace dexaro {

const QString SqlView::sample = QStringLiteral(
    "select u.id, u.name, count(o.id) as orders from users u left join orders o on o.user_id = u.id "
    "where u.active = 1 and o.total > 10 group by u.id, u.name order by orders desc limit 10;");

namespace {

// Captures the options by value, so a function already handed out keeps its settings and holds no
// pointer to the page.
TransformView::Transform formatter(int indentWidth, bool uppercase)
{
    return [indentWidth, uppercase](const QString &sql) {
        return SqlFormatter::format(sql, indentWidth, uppercase);
    };
}

} // namespace

SqlView::SqlView(QWidget *parent)
    : QWidget(parent)
    , m_input(new TextController(this))
{
    // The first transform uses the members' in-class defaults, and both controls below start from
    // the same members, so what they show agrees with the first output.
    m_view = new TransformView(m_input, formatter(m_indentWidth, m_uppercase),
                               {.inputTitle = QStringLiteral("SQL"),
                                .outputTitle = QStringLiteral("Formatted"),
                                .sample = sample,
                                .saveTarget = std::nullopt,
                                .tokenizer = [](const QString &text) { return SqlSyntax::tokenize(text); },
                                .savings = {}},
                               this);
    m_uppercaseBox = new CheckLabel(QStringLiteral("Uppercase keywords"), m_uppercase, this);
    m_uppercaseBox->setObjectName(QStringLiteral("uppercaseKeywords"));
    connect(m_uppercaseBox, &CheckLabel::toggled, this, [this](bool on) {
        m_uppercase = on;
        rebuild();
    });
    // The chosen width arrives as the number itself, not as a segment index, so another width only
    // needs adding to the list.
    m_indentChoice = Segmented::of<int>(
        {2, 4}, [](const int &n) { return QString::number(n) + QStringLiteral(" spaces"); }, m_indentWidth,
        [this](const int &n) {
            m_indentWidth = n;
            rebuild();
        },
        this);
    m_indentChoice->setObjectName(QStringLiteral("indentWidth"));
    m_view->addControl(m_uppercaseBox);
    m_view->addControl(m_indentChoice);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
}

void SqlView::rebuild()
{
    // The option values also go along in plain form, as they cannot be read back out of the
    // function. A new option belongs in both places.
    m_view->setTransform(formatter(m_indentWidth, m_uppercase), {m_indentWidth, m_uppercase});
}

// Saves the SQL text alone; the two options are not among the fields.
QMap<QString, SavableField> SqlView::savableFields()
{
    return {{QStringLiteral("input"), m_input->savable()}};
}

static const ToolPageRegistration registration(Tool::sql,
                                               [](QWidget *parent) { return new SqlView(parent); });

} // namespace dexaro
