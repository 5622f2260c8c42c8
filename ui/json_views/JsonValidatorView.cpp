/*
 * Checks JSON text while it is edited and reports the outcome under the editor. The live
 * computation runs the verdict function on the input, and each change of its result calls apply(),
 * which shows either the busy row, the banner or neither. Toggling the comments option goes
 * through rebuild(), which swaps the verdict function for one with the other dialect and leaves
 * the display to the same path.
 */
#include "ui/json_views/JsonValidatorView.h"

#include "core/json/JsonVerdict.h"
#include "ui/json_views/JsonSamples.h"
#include "ui/kit/Kit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace dexaro {

JsonValidatorView::JsonValidatorView(QWidget *parent)
    : QWidget(parent)
    , m_input(new TextController(this))
{
    m_pane = new InputPane(QStringLiteral("JSON"), m_input, jsonsamples::document(), this);
    auto *options = new ControlBar(this);
    m_comments = new CheckLabel(QStringLiteral("Allow comments"), false, options);
    m_comments->setObjectName(QStringLiteral("allowComments"));
    m_comments->setToolTip(QStringLiteral("Accept // and /* */ comments and trailing commas"));
    options->addControl(m_comments);
    m_live =
        new LiveCompute<QString>(LiveComputeBase::Sources{m_input},
                                 firstInput([](const QString &text) { return jsonVerdict(text); }), this);

    m_checking = new QWidget(this);
    m_checking->setObjectName(QStringLiteral("checking"));
    auto *checkingLayout = new QHBoxLayout(m_checking);
    checkingLayout->setContentsMargins(4, 0, 0, 0);
    checkingLayout->addWidget(new SmallSpinner(m_checking));
    checkingLayout->addWidget(new Hint(QStringLiteral("Checking…"), m_checking));
    checkingLayout->addStretch();
    m_banner = new StatusBanner(QString(), false, this);
    m_banner->setObjectName(QStringLiteral("verdict"));
    m_banner->setErrorTarget(m_pane->editor());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(options);
    layout->addWidget(m_pane, 1);
    layout->addWidget(m_checking);
    layout->addWidget(m_banner);
    connect(m_live, &LiveComputeBase::resultChanged, this, &JsonValidatorView::apply);
    connect(m_comments, &CheckLabel::toggled, this, &JsonValidatorView::rebuild);
    // Called once by hand so that the busy row and the banner start in the right state before any
    // signal arrives.
    apply();
}

void JsonValidatorView::rebuild()
{
    const JsonDialect dialect = m_comments->isChecked() ? JsonDialect::comments : JsonDialect::strict;
    // The dialect is captured by value, so a check on a worker never reads the check box. It is
    // also listed as a dependency, since the text stays the same when only the option changes.
    m_live->setCompute(firstInput([dialect](const QString &text) { return jsonVerdict(text, dialect); }),
                       {int(dialect)});
}

void JsonValidatorView::apply()
{
    const LiveResult<QString> &result = m_live->result();
    m_checking->setVisible(result.busy);
    // The order of the branches matters: the value is dereferenced in the last one, after busy,
    // empty and failed results have been ruled out. Hiding the banner while busy keeps an earlier
    // verdict from standing beside text it doesn't describe.
    if (result.busy || result.isEmpty()) {
        m_banner->hide();
    } else if (result.error) {
        m_banner->setMessage(*result.error, true);
        m_banner->show();
    } else {
        m_banner->setMessage(*result.value, false);
        m_banner->show();
    }
}

QMap<QString, SavableField> JsonValidatorView::savableFields()
{
    // The comments option is left out, so only the text is saved.
    return {{QStringLiteral("input"), m_input->savable()}};
}

static const ToolPageRegistration registration(Tool::jsonValidator,
                                               [](QWidget *parent) { return new JsonValidatorView(parent); });

} // namespace dexaro
