#pragma once

#include "app/pages/ToolPage.h"
#include "core/xlsx/XlsxTable.h"

#include <QWidget>

#include <optional>

namespace dexaro {

class CheckLabel;
class ElidedLabel;
class InputPane;
class FilledButton;
class SmallSpinner;
class StatusBanner;
class TextController;
template <typename T> class LiveCompute;

// Previews a JSON object or array of objects as a table and saves it as an
// Excel workbook built on a worker thread.
class JsonToXlsxView : public QWidget, public SavableInputs
{
    Q_OBJECT
public:
    explicit JsonToXlsxView(QWidget *parent = nullptr);

    QMap<QString, SavableField> savableFields() override;

    static QString sample();

    TextController *input() const { return m_input; }
    LiveCompute<XlsxTable> *live() const { return m_live; }
    ElidedLabel *tableHint() const { return m_tableHint; }
    FilledButton *downloadButton() const { return m_download; }
    StatusBanner *banner() const { return m_banner; }
    CheckLabel *commentsOption() const { return m_comments; }
    bool isDownloading() const { return m_downloading; }

public slots:
    void download();

private:
    void apply();

    TextController *m_input;
    LiveCompute<XlsxTable> *m_live;
    SmallSpinner *m_spinner;
    ElidedLabel *m_tableHint;
    FilledButton *m_download;
    StatusBanner *m_banner;
    CheckLabel *m_comments;
    std::optional<QString> m_downloadError;
    bool m_downloading = false;
    int m_downloadGeneration = 0;
};

} // namespace dexaro
