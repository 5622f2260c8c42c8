/*
 * Turns JSON into a table, previews its size and column names, and saves it as a workbook or CSV
 * file. Each edit runs the preview function, which parses the text, settles which array supplies
 * the rows and builds the table; apply() then brings the hint, the row choice, the buttons and the
 * banner in line with the result. chooseRows() is the single way to replace that function, for a
 * new array as well as for the comments option. A download parses the text again on a worker, with
 * the row path taken from the preview, and ends in apply() too.
 */
#include "ui/json_views/JsonToXlsxView.h"

#include "core/json/JsonTools.h"
#include "core/xlsx/XlsxWriter.h"
#include "ui/kit/Kit.h"

#include <QFutureWatcher>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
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

// Parses once for both the choices and the table. A chosen array that the
// new text no longer holds gives way to the automatic choice.
// With comments allowed they are skipped like white space.
LiveCompute<XlsxPreview>::Compute previewFor(const std::optional<QString> &chosen, bool comments)
{
    const JsonDialect dialect = comments ? JsonDialect::comments : JsonDialect::strict;
    // Path and dialect are captured by value, so the function stays valid on a worker thread while
    // the user changes the controls.
    return [chosen, dialect](const QStringList &inputs) {
        const JsonValuePtr document = JsonTools::parse(inputs.value(0), dialect);
        XlsxPreview preview;
        preview.choices = XlsxRows::choices(*document);
        // The automatic path is set first and stays in force unless a chosen path proves to be in
        // this document.
        preview.rowsPath = XlsxRows::automaticPath(*document);
        if (chosen) {
            // The root is tested on its own so that it counts as offered whether or not the list
            // of arrays contains it.
            const bool offered =
                *chosen == XlsxRows::rootPath() ||
                std::any_of(preview.choices.cbegin(), preview.choices.cend(),
                            [&](const XlsxRowsChoice &choice) { return choice.path == *chosen; });
            if (offered)
                preview.rowsPath = *chosen;
        }
        // Built last, from the path that was settled above, so the table and rowsPath in the
        // result always belong together.
        preview.table = XlsxWriter::table(*document, preview.rowsPath);
        return preview;
    };
}

// "data (1,234)": the readable path without its "$." and the row count.
QString choiceLabel(const XlsxRowsChoice &choice)
{
    // A path that goes on with a bracket loses just the dollar sign, so "$[0].items" becomes
    // "[0].items".
    QString path = choice.label;
    if (path.startsWith(QLatin1String("$.")))
        path = path.mid(2);
    else if (path.startsWith(u'$'))
        path = path.mid(1);
    // Both values go into one arg() call, which fills the places in a single pass. With chained
    // calls, a key that contains "%2" would be taken for a place to fill.
    return QStringLiteral("%1 (%2)").arg(path, TextStatusLine::grouped(choice.rows));
}

} // namespace

JsonToXlsxView::JsonToXlsxView(QWidget *parent)
    : QWidget(parent)
    , m_input(new TextController(this))
{
    auto *pane = new InputPane(QStringLiteral("JSON (object or array of objects)"), m_input, sample(), this);
    // Starts without a chosen array and in the strict dialect, which matches the unchecked option
    // created below.
    m_live = new LiveCompute<XlsxPreview>(LiveComputeBase::Sources{m_input}, previewFor(std::nullopt, false),
                                          this);
    auto *options = new ControlBar(this);
    m_comments = new CheckLabel(QStringLiteral("Allow comments"), false, options);
    m_comments->setObjectName(QStringLiteral("allowComments"));
    m_comments->setToolTip(QStringLiteral("Accept // and /* */ comments and trailing commas"));
    options->addControl(m_comments);
    // Hands the stored choice back unchanged; the call is made for the new dialect, which
    // chooseRows() reads from the check box.
    connect(m_comments, &CheckLabel::toggled, this, [this] { chooseRows(m_chosenRows); });

    auto *line = new QWidget(this);
    m_line = new QGridLayout(line);
    m_line->setContentsMargins(2, 4, 0, 0);
    m_spinner = new SmallSpinner(line);
    // One line, however many columns there are.
    m_tableHint = new ElidedLabel(QString(), line);
    m_tableHint->setObjectName(QStringLiteral("tableHint"));
    m_tableHint->setFont(kitstyle::smallBody(m_tableHint));
    m_tableHint->setMuted(true);
    auto *rowsLabel = new QLabel(QStringLiteral("Rows from"), line);
    rowsLabel->setFont(kitstyle::smallBody(rowsLabel));
    // Holds just the root until the first finished preview fills in the arrays. The list of paths
    // is still empty until then, which is why the handler below checks the index.
    m_rowsFrom = new Dropdown({QStringLiteral("Document root")}, 0, line);
    m_rowsFrom->setObjectName(QStringLiteral("rowsFrom"));
    m_rowsFrom->setWidthCap(240);
    m_rowsFrom->setToolTip(QStringLiteral("The array whose items become the rows"));
    rowsLabel->setBuddy(m_rowsFrom);
    m_downloadCsv = new FilledButton(QStringLiteral("Download CSV"), char16_t(0xF090), line);
    m_downloadCsv->setObjectName(QStringLiteral("downloadCsv"));
    m_downloadCsv->setToolTip(QStringLiteral("Comma-separated, UTF-8 with a byte order mark; text that "
                                             "starts like a formula gets a leading apostrophe"));
    m_download = new FilledButton(QStringLiteral("Download XLSX"), char16_t(0xF090), line);
    m_download->setObjectName(QStringLiteral("downloadXlsx"));
    m_hintBox = new QWidget(line);
    auto *hintLayout = new QHBoxLayout(m_hintBox);
    hintLayout->setContentsMargins(0, 0, 0, 0);
    hintLayout->addWidget(m_spinner);
    hintLayout->addWidget(m_tableHint, 1);
    // The choice and the two downloads wrap onto more lines in a narrow window.
    auto *controls = new QWidget(line);
    auto *flow = new FlowLayout(8, 6, controls);
    auto *rowsChoice = new QWidget(controls);
    auto *rowsLayout = new QHBoxLayout(rowsChoice);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    rowsLayout->addWidget(rowsLabel);
    rowsLayout->addWidget(m_rowsFrom);
    rowsLabel->setParent(rowsChoice);
    m_rowsFrom->setParent(rowsChoice);
    flow->addWidget(rowsChoice);
    flow->addWidget(m_downloadCsv);
    flow->addWidget(m_download);
    // The hint starts beside the controls, in agreement with the initial value of m_oneLine.
    // resizeEvent() relies on that flag to describe the real layout.
    m_line->addWidget(m_hintBox, 0, 0);
    m_line->addWidget(controls, 0, 1);
    m_line->setColumnStretch(0, 1);
    m_banner = new StatusBanner(QString(), true, this);
    m_banner->setErrorTarget(pane->editor());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(options);
    layout->addWidget(pane, 1);
    layout->addWidget(line);
    layout->addWidget(m_banner);

    connect(m_download, &FilledButton::clicked, this, &JsonToXlsxView::download);
    connect(m_downloadCsv, &FilledButton::clicked, this, &JsonToXlsxView::downloadCsv);
    connect(m_rowsFrom, &Dropdown::activated, this, [this](int index) {
        if (index >= 0 && index < m_rowsPaths.size())
            chooseRows(m_rowsPaths[index]);
    });
    connect(m_live, &LiveComputeBase::resultChanged, this, &JsonToXlsxView::apply);
    // Sets the first state of the spinner, buttons and banner, since no signal has reached the
    // slot yet.
    apply();
}

void JsonToXlsxView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Narrow pages give the table hint a line of its own above the controls.
    const bool oneLine = width() >= oneLineWidth;
    // The layout changes only when the width crosses the limit, so 880 and 1200 pixels share one
    // arrangement and 879 switches to the other.
    if (oneLine == m_oneLine)
        return;
    m_oneLine = oneLine;
    // The controls stay in row 0, column 1 throughout. Only the hint moves, either to column 0 of
    // the same row or to row 1 across both columns.
    m_line->removeWidget(m_hintBox);
    if (oneLine)
        m_line->addWidget(m_hintBox, 0, 0);
    else
        m_line->addWidget(m_hintBox, 1, 0, 1, 2);
}

void JsonToXlsxView::chooseRows(const std::optional<QString> &path)
{
    // Keeps what the user asked for, even if the preview falls back to the automatic path. Once
    // the text holds that array again, the next preview returns to it.
    m_chosenRows = path;
    const bool comments = m_comments->isChecked();
    // The path and the option are passed along as the values the new function depends on. No
    // choice is given as an empty string, which stays distinct from the root path "$".
    m_live->setCompute(previewFor(path, comments), {path.value_or(QString()), comments});
}

void JsonToXlsxView::refreshRowsFrom(const XlsxPreview &preview)
{
    // Labels and paths are filled in step, root first, because the dropdown reports an index that
    // is looked up in m_rowsPaths.
    QStringList labels{QStringLiteral("Document root")};
    m_rowsPaths = QStringList{XlsxRows::rootPath()};
    for (const XlsxRowsChoice &choice : preview.choices) {
        labels.append(choiceLabel(choice));
        m_rowsPaths.append(choice.path);
    }
    // The entries are replaced only when a label differs, so typing that leaves the arrays alone
    // doesn't reset the dropdown.
    if (labels != m_rowsFrom->items())
        m_rowsFrom->setItems(labels);
    // indexOf() gives -1 for a path without an entry, and the lower bound of 0 turns that into the
    // root entry.
    m_rowsFrom->setCurrentIndex(std::max(0, int(m_rowsPaths.indexOf(preview.rowsPath))));
    // With the root as the sole entry there is nothing to choose.
    m_rowsFrom->setEnabled(labels.size() > 1);
}

void JsonToXlsxView::apply()
{
    const LiveResult<XlsxPreview> &result = m_live->result();
    m_spinner->setVisible(result.busy || m_downloading);
    // Being busy is deliberately not part of this test: a value that is present during a new
    // computation keeps its hint and its downloads.
    const bool hasTable = result.value && !result.showsError() && !m_input->document()->isEmpty();
    // While busy, the dropdown keeps its entries and state. It is refreshed from a finished
    // preview, or disabled when the computation ended without one.
    if (result.value && !result.busy)
        refreshRowsFrom(*result.value);
    else if (!result.busy)
        m_rowsFrom->setEnabled(false);
    if (hasTable) {
        const XlsxTable &table = result.value->table;
        m_tableHint->setText(QStringLiteral("%1 rows · %2 columns: %3")
                                 .arg(TextStatusLine::grouped(table.rows.size()),
                                      TextStatusLine::grouped(table.headers.size()),
                                      headerList(table.headers)));
    } else {
        m_tableHint->setText(QString());
    }
    m_download->setEnabled(hasTable && !m_downloading);
    m_downloadCsv->setEnabled(hasTable && !m_downloading);
    // An error in the text comes before a failed download, as it concerns what the user is typing
    // now. The download error remains stored and shows again once the text is in order, until the
    // next download overwrites it.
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
    startDownload(Format::xlsx);
}

void JsonToXlsxView::downloadCsv()
{
    startDownload(Format::csv);
}

void JsonToXlsxView::startDownload(Format format)
{
    // The buttons are disabled during a download, but the slots are public and can be called
    // directly, so the state is checked here as well.
    if (m_downloading)
        return;
    m_downloading = true;
    const int generation = ++m_downloadGeneration;
    // The file holds the rows the preview shows.
    const LiveResult<XlsxPreview> &preview = m_live->result();
    // Uses the path the preview settled on, which can differ from the chosen one when that array
    // is gone from the text.
    const QString rowsPath = preview.value ? preview.value->rowsPath : m_chosenRows.value_or(QString());
    auto *watcher = new QFutureWatcher<QByteArray>(this);
    // Connected before setFuture(), so that a task that finishes at once can't be missed. With the
    // page as its context, the handler is dropped if the page is destroyed.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation, format] {
        watcher->deleteLater();
        if (generation != m_downloadGeneration)
            return;
        m_downloading = false;
        // The page is alive (the watcher is its child), so the file the user
        // asked for is offered even when another tool is shown by now.
        try {
            // result() rethrows an exception from the worker, so a parse failure lands in the
            // catch block below and becomes the banner text.
            const QByteArray bytes = watcher->result();
            if (format == Format::xlsx)
                m_downloadError = files::saveBytes(
                    this, bytes, QStringLiteral("xlsx"),
                    QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"),
                    QStringLiteral("data"));
            else
                m_downloadError = files::saveBytes(this, bytes, QStringLiteral("csv"),
                                                   QStringLiteral("text/csv"), QStringLiteral("data"));
        } catch (...) {
            m_downloadError = errorMessage(unwrapTaskFailure(std::current_exception()));
        }
        apply();
    });
    // Read here on the UI thread and copied into the task, because widgets must not be touched
    // from a worker.
    const bool comments = m_comments->isChecked();
    watcher->setFuture(runInBackground(
        [format, rowsPath, comments](const QStringList &inputs) {
            // The preview keeps the table but not the parsed document, so the document is built
            // again from the text as it was at the click.
            const JsonValuePtr document =
                JsonTools::parse(inputs.value(0), comments ? JsonDialect::comments : JsonDialect::strict);
            if (format == Format::xlsx)
                return XlsxWriter::xlsx(*document, rowsPath);
            // A byte order mark, so Excel reads the file as UTF-8.
            return XlsxWriter::csvBytes(XlsxWriter::table(*document, rowsPath),
                                        XlsxWriter::CsvFormulas::neutralise, true);
        },
        {m_input->text()}));
    // Shows the spinner and disables both buttons while the task runs.
    apply();
}

QMap<QString, SavableField> JsonToXlsxView::savableFields()
{
    // Covers the text alone; the chosen array and the comments option are not saved.
    return {{QStringLiteral("input"), m_input->savable()}};
}

static const ToolPageRegistration registration(Tool::jsonToXlsx,
                                               [](QWidget *parent) { return new JsonToXlsxView(parent); });

} // namespace dexaro
