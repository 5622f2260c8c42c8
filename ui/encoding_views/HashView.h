#pragma once

#include "app/pages/ToolPage.h"
#include "core/hash_tools/HashTools.h"
#include "ui/kit/live/LiveCompute.h"

#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QProgressBar;

namespace dexaro {

class CheckLabel;
class FileHashJob;
class FilledButton;
class Hint;
class InputPane;
class KitButton;
class StatusBanner;
class TextController;
class ValueField;
class ValueRow;

// Every digest (MD5 to BLAKE2b-512) of a text as it is typed, or of a
// file's bytes hashed on a worker; HMACs when a key is given, and a
// comparison with a published checksum. Only the text is ever saved: the
// key stays in memory.
class HashView : public QWidget, public SavableInputs
{
    Q_OBJECT
public:
    explicit HashView(QWidget *parent = nullptr);

    QMap<QString, SavableField> savableFields() override;

    // Hashes the file's bytes on disk (as "Hash a file…" and a drop do).
    void hashFile(const QString &path);

    TextController *input() const { return m_input; }
    InputPane *inputPane() const { return m_pane; }
    const QList<ValueRow *> &rows() const { return m_rows; }
    LiveCompute<QList<NamedDigest>> *live() const { return m_live; }
    FilledButton *hashFileButton() const { return m_hashFileButton; }
    QProgressBar *progressBar() const { return m_progress; }
    KitButton *cancelButton() const { return m_cancel; }
    QLineEdit *keyField() const;
    CheckLabel *hexKeyCheck() const { return m_hexKey; }
    QLineEdit *compareField() const;
    StatusBanner *compareBanner() const { return m_compareBanner; }
    StatusBanner *errorBanner() const { return m_errorBanner; }
    Hint *sourceHint() const { return m_source; }
    FileHashJob *fileJob() const { return m_job; }

private:
    struct FileSource
    {
        QString path;
        std::optional<QList<NamedDigest>> digests; // nothing while hashing or after a failure
        qint64 size = 0;
    };

    void keyChanged();
    // The HMAC key in force: nothing for plain digests. Sets m_keyError
    // when a hex key cannot be read.
    std::optional<QByteArray> currentKey();
    void startFileJob();
    void dropFile();
    void showDigests();
    void showComparison();
    QList<NamedDigest> shownDigests() const;

    TextController *m_input;
    InputPane *m_pane;
    QList<ValueRow *> m_rows;
    LiveCompute<QList<NamedDigest>> *m_live;
    FilledButton *m_hashFileButton;
    ValueField *m_key;
    CheckLabel *m_hexKey;
    ValueField *m_compare;
    QWidget *m_progressRow;
    QLabel *m_progressName;
    QProgressBar *m_progress;
    KitButton *m_cancel;
    Hint *m_source;
    StatusBanner *m_errorBanner;
    StatusBanner *m_compareBanner;
    FileHashJob *m_job;
    std::optional<FileSource> m_file;
    QString m_keyError;
    QString m_fileError;
    int m_keyVersion = 0;
};

} // namespace dexaro
