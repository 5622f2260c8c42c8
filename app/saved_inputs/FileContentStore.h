#pragma once

#include "app/saved_inputs/SavedContentStore.h"

namespace dexaro {

// One JSON file per saved input, <folder>/<id>.json, each holding an object
// of field key to text. Writes go to <id>.json.tmp, are flushed to disk and
// then renamed over the old file, so a crash never leaves half a file.
class FileContentStore : public SavedContentStore
{
public:
    explicit FileContentStore(QString folder);

    // The store in "saved_inputs" of the application-support directory;
    // nothing is created until the first write.
    static FileContentStore *open();

    const QString &folder() const { return m_folder; }
    // Throws ToolException for an id that is not a plain file name, so a
    // tampered index can never reach files outside the folder.
    QString pathFor(const QString &id) const;

    QFuture<void> write(const QString &id, const FieldMap &fields) override;
    QFuture<std::optional<FieldMap>> read(const QString &id) override;
    QFuture<void> remove(const QString &id) override;

    QStringList storedIds() override;
    // Deletes every <id>.json.tmp: at start no write of ours is running, so
    // each is the remains of a save that was killed part-way.
    void removeLeftovers() override;

    qint64 maxLength() const override { return 256000000; }
    QString tooLargeMessage() const override;

    // The worker-thread bodies of write and read, also used by the migration.
    static void writeFile(const QString &folder, const QString &path, const FieldMap &fields);
    static std::optional<FieldMap> readFile(const QString &path);
    // The JSON object text of a field map, UTF-8.
    static QByteArray encodeFields(const FieldMap &fields);
    static void appendJsonString(QByteArray &out, QStringView text);

private:
    QString m_folder;
};

} // namespace dexaro
