#pragma once

#include "app/pages/ToolPage.h"
#include "core/xlsx/XlsxRows.h"
#include "core/xlsx/XlsxTable.h"

#include <QWidget>

#include <optional>

class QGridLayout;

namespace dexaro {

class CheckLabel;
class Dropdown;
class ElidedLabel;
class InputPane;
class FilledButton;
class SmallSpinner;
class StatusBanner;
class TextController;
template <typename T> class LiveCompute;

// The table of a document together with where its rows came from.
struct XlsxPreview
{
    XlsxTable table;
    QList<XlsxRowsChoice> choices; // arrays of objects the rows may come from
    QString rowsPath;              // the one they came from ("$" for the root)
};

// Previews a JSON object or array of objects as a table and saves it as an
// Excel workbook or a CSV file, both built on a worker thread. "Rows from"
// picks the array that becomes the rows.
class JsonToXlsxView : public QWidget, public SavableInputs
{
    Q_OBJECT
public:
    // Narrower, the table hint moves to a line of its own.
    static constexpr int oneLineWidth = 880;

    explicit JsonToXlsxView(QWidget *parent = nullptr);

    QMap<QString, SavableField> savableFields() override;

    static QString sample();

    TextController *input() const { return m_input; }
    LiveCompute<XlsxPreview> *live() const { return m_live; }
    ElidedLabel *tableHint() const { return m_tableHint; }
    Dropdown *rowsFrom() const { return m_rowsFrom; }
    FilledButton *downloadButton() const { return m_download; }
    FilledButton *downloadCsvButton() const { return m_downloadCsv; }
    StatusBanner *banner() const { return m_banner; }
    CheckLabel *commentsOption() const { return m_comments; }
    bool isDownloading() const { return m_downloading; }

    // Rows from the array at `path` (a normalized path; "$" is the root);
    // nothing returns to the automatic choice.
    void chooseRows(const std::optional<QString> &path);

public slots:
    void download();
    void downloadCsv();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    enum class Format { xlsx, csv };
    void startDownload(Format format);
    void apply();
    void refreshRowsFrom(const XlsxPreview &preview);

    TextController *m_input;
    LiveCompute<XlsxPreview> *m_live;
    QGridLayout *m_line;
    QWidget *m_hintBox;
    bool m_oneLine = true;
    SmallSpinner *m_spinner;
    ElidedLabel *m_tableHint;
    Dropdown *m_rowsFrom;
    FilledButton *m_download;
    FilledButton *m_downloadCsv;
    StatusBanner *m_banner;
    CheckLabel *m_comments;
    std::optional<QString> m_chosenRows;
    QStringList m_rowsPaths; // the path of each entry of "Rows from"
    std::optional<QString> m_downloadError;
    bool m_downloading = false;
    int m_downloadGeneration = 0;
};

} // namespace dexaro
