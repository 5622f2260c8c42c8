#include "ui/json_views/JsonToXlsxView.h"

#include "core/json/JsonTools.h"
#include "core/xlsx/XlsxWriter.h"
#include "ui/kit/Kit.h"

#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace dexaro {

QString JsonToXlsxView::sample()
{
    return QStringLiteral(R"([{"id":1,"name":"Mira","address":{"city":"London"}},)"
                          R"({"id":2,"name":"Tomas","address":{"city":"Portland"}}])");
}

namespace {

// The column names joined with ", ". A sheet may have thousands; the line
// shows only its start, so the text stops once it is far longer than any
// window is wide.
QString headerList(const QStringList &headers)
{
    constexpr qsizetype shownLength = 2000;
    QString list;
    for (const QString &header : headers) {
        if (!list.isEmpty())
            list += QStringLiteral(", ");
        if (list.size() + header.size() > shownLength)
            return list + header.left(shownLength - list.size()) + QStringLiteral("…");
        list += header;
    }
    return list;
}

// With comments allowed, the table is built from the same document written
// without them; parse errors name the place in the text as typed.
QString withoutComments(const QString &text, bool comments)
{
    return comments ? JsonTools::format(text, {std::nullopt, JsonDialect::comments, false, false}) : text;
}

} // namespace

JsonToXlsxView::JsonToXlsxView(QWidget *parent)
    : QWidget(parent)
    , m_input(new TextController(this))
{
    auto *pane = new InputPane(QStringLiteral("JSON (object or array of objects)"), m_input, sample(), this);
    m_live = new LiveCompute<XlsxTable>(
        LiveComputeBase::Sources{m_input},
        firstInput([](const QString &text) { return XlsxWriter::table(text); }), this);
    auto *options = new ControlBar(this);
    m_comments = new CheckLabel(QStringLiteral("Allow comments"), false, options);
    m_comments->setObjectName(QStringLiteral("allowComments"));
    m_comments->setToolTip(QStringLiteral("Accept // and /* */ comments and trailing commas"));
    options->addControl(m_comments);
    connect(m_comments, &CheckLabel::toggled, this, [this](bool comments) {
        m_live->setCompute(firstInput([comments](const QString &text) {
                               return XlsxWriter::table(withoutComments(text, comments));
                           }),
                           {comments});
    });

    auto *line = new QWidget(this);
    auto *lineLayout = new QHBoxLayout(line);
    lineLayout->setContentsMargins(2, 4, 0, 0);
    m_spinner = new SmallSpinner(line);
    // One line, however many columns there are.
    m_tableHint = new ElidedLabel(QString(), line);
    m_tableHint->setObjectName(QStringLiteral("tableHint"));
    m_tableHint->setFont(kitstyle::smallBody(m_tableHint));
    m_tableHint->setMuted(true);
    m_download = new FilledButton(QStringLiteral("Download XLSX"), char16_t(0xF090), line);
    m_download->setObjectName(QStringLiteral("downloadXlsx"));
    lineLayout->addWidget(m_spinner);
    lineLayout->addWidget(m_tableHint, 1);
    lineLayout->addWidget(m_download);
    m_banner = new StatusBanner(QString(), true, this);
    m_banner->setErrorTarget(pane->editor());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(options);
    layout->addWidget(pane, 1);
    layout->addWidget(line);
    layout->addWidget(m_banner);

    connect(m_download, &FilledButton::clicked, this, &JsonToXlsxView::download);
    connect(m_live, &LiveComputeBase::resultChanged, this, &JsonToXlsxView::apply);
    apply();
}

void JsonToXlsxView::apply()
{
    const LiveResult<XlsxTable> &result = m_live->result();
    m_spinner->setVisible(result.busy || m_downloading);
    const bool hasTable = result.value && !result.showsError() && !m_input->document()->isEmpty();
    if (hasTable) {
        const XlsxTable &table = *result.value;
        m_tableHint->setText(QStringLiteral("%1 rows · %2 columns: %3")
                                 .arg(TextStatusLine::grouped(table.rows.size()),
                                      TextStatusLine::grouped(table.headers.size()),
                                      headerList(table.headers)));
    } else {
        m_tableHint->setText(QString());
    }
    m_download->setEnabled(hasTable && !m_downloading);
    std::optional<QString> error;
    if (result.showsError() && !m_input->document()->isEmpty())
        error = result.error;
    else if (m_downloadError)
        error = m_downloadError;
    m_banner->setVisible(error.has_value());
    if (error)
        m_banner->setMessage(*error, true);
}

void JsonToXlsxView::download()
{
    if (m_downloading)
        return;
    m_downloading = true;
    const int generation = ++m_downloadGeneration;
    auto *watcher = new QFutureWatcher<QByteArray>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        if (generation != m_downloadGeneration)
            return;
        m_downloading = false;
        // The page is alive (the watcher is its child), so the workbook the
        // user asked for is offered even when another tool is shown by now.
        try {
            const QByteArray workbook = watcher->result();
            m_downloadError = files::saveBytes(
                this, workbook, QStringLiteral("xlsx"),
                QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"),
                QStringLiteral("data"));
        } catch (...) {
            m_downloadError = errorMessage(unwrapTaskFailure(std::current_exception()));
        }
        apply();
    });
    const bool comments = m_comments->isChecked();
    watcher->setFuture(runInBackground(
        [comments](const QStringList &inputs) {
            return XlsxWriter::xlsx(withoutComments(inputs.value(0), comments));
        },
        {m_input->text()}));
    apply();
}

QMap<QString, SavableField> JsonToXlsxView::savableFields()
{
    return {{QStringLiteral("input"), m_input->savable()}};
}

static const ToolPageRegistration registration(Tool::jsonToXlsx,
                                               [](QWidget *parent) { return new JsonToXlsxView(parent); });

} // namespace dexaro
