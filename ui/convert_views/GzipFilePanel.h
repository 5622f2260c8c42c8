#pragma once

#include "core/compression/CompressionStreams.h"

#include <QWidget>

class QLabel;

namespace dexaro {

class Hint;
class KitButton;
class SmallSpinner;
class StatusBanner;

// Compresses or decompresses a whole file, chosen or dropped, into a file
// the user names in the save dialog. The work streams on a worker, so a
// file of gigabytes keeps both the window and the memory use steady.
class GzipFilePanel : public QWidget
{
    Q_OBJECT
public:
    explicit GzipFilePanel(QWidget *parent = nullptr);

    void setOptions(bool compress, CompressionFormat format, int level);
    // The name the save dialog proposes for the result of `fileName`.
    static QString proposedName(const QString &fileName, bool compress, CompressionFormat format);
    static QString sizesText(const StreamSizes &sizes);

    KitButton *chooseButton() const { return m_choose; }
    StatusBanner *resultBanner() const { return m_result; }
    bool isBusy() const { return m_busy; }

public slots:
    void chooseFile();
    void processFile(const QString &path);

private:
    void refresh();
    void finished(int generation, const QString &message, bool isError);

    KitButton *m_choose;
    Hint *m_invitation;
    SmallSpinner *m_spinner;
    StatusBanner *m_result;
    bool m_compress = true;
    CompressionFormat m_format = CompressionFormat::gzip;
    int m_level = 6;
    bool m_busy = false;
    int m_generation = 0;
};

} // namespace dexaro
