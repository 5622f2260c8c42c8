/*
 * Checks how named tool inputs are saved, listed, read back, removed and recovered. Each saved
 * text lives in its own content file, while a per-tool index in the preferences holds name, time,
 * preview and length; SavedInputs keeps the two in step. Every test gets a new temporary folder,
 * and loadFromDisk() stands in for a restart by opening the preferences anew and building the
 * lists from disk. Saving and reading return futures, so tests wait for them before they look at
 * the results.
 */
#include "app/prefs/PreferencesStore.h"
#include "app/saved_inputs/FileContentStore.h"
#include "app/saved_inputs/MemoryContentStore.h"
#include "app/saved_inputs/SavedInputs.h"
#include "core/errors/ToolException.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace dexaro;

namespace {

// A memory store with a small limit, to test the boundary without gigabytes.
class SmallStore : public MemoryContentStore
{
public:
    // The limit applies to the lengths of the fields added together, as the rows of
    // saveRefusals_data() show: 5 + 5 passes and 5 + 6 is refused.
    qint64 maxLength() const override { return 10; }
    QString tooLargeMessage() const override { return "Too large."; }
};

// Waits for the future and returns the message of its ToolException, or an empty string if it
// succeeded. Waiting rethrows the stored exception, so this works for QFuture<void> as well; an
// exception of another type is not caught here.
template <typename T> QString failureOf(QFuture<T> future)
{
    try {
        future.waitForFinished();
    } catch (const ToolException &e) {
        return e.message();
    }
    return QString();
}

} // namespace

// SavedInputs objects get a raw pointer to m_prefs but share ownership of m_files. An object built
// before loadFromDisk() therefore points to a store that is gone afterwards, and may then only be
// used for what needs no preferences.
class TestSavedInputs : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<PreferencesStore> m_prefs;
    std::shared_ptr<FileContentStore> m_files;

    QString folder() const { return m_dir->filePath("saved_inputs"); }
    // The names come sorted, and a folder that does not exist yet gives an empty list.
    QStringList contentFiles() const { return QDir(folder()).entryList(QDir::Files); }

    // Acts like a new start of the program: everything not on disk is forgotten, and m_prefs is
    // replaced by a store that reads the file again.
    std::unique_ptr<SavedInputs> loadFromDisk()
    {
        // The new store is built before the old one is destroyed, so without this wait it could
        // read the file before the last change was in it.
        m_prefs->waitForWrites();
        m_prefs = std::make_unique<PreferencesStore>(m_dir->filePath("preferences.json"));
        SavedInputs::Loaded loaded = SavedInputs::readStored(m_prefs.get(), m_files);
        return std::make_unique<SavedInputs>(loaded.content, loaded.lists, loaded.prefs);
    }

    // The index is stored as one string that contains JSON text, not as nested JSON. That is why a
    // test can put any malformed text there while the preferences file itself stays valid.
    void writeIndex(Tool tool, const QByteArray &json)
    {
        m_prefs->setString(SavedInputs::indexKey(tool), QString::fromUtf8(json)).waitForFinished();
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_prefs = std::make_unique<PreferencesStore>(m_dir->filePath("preferences.json"));
        // Only the path is handed over. The folder itself does not exist until something is saved
        // or a test creates it.
        m_files = std::make_shared<FileContentStore>(folder());
    }
    void cleanup()
    {
        // The preferences go first, so that their last writes end before the folder is deleted.
        m_prefs.reset();
        m_dir.reset();
    }

    void previewOf_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("preview");
        const QString words = QString("  word\tand\n\n  more ").repeated(200);
        // The expected value collapses each run of whitespace to one space and drops the leading
        // ones before cutting, so the 80 characters are counted in the cleaned text.
        QString collapsed = words.simplified().left(80) + "…";
        QTest::newRow("long text with leading spaces") << QStringList{words} << collapsed;
        QTest::newRow("short") << QStringList{"  a \r\n b  "} << QString("a b");
        // A field with nothing but whitespace is passed over, and the next one supplies the
        // preview.
        QTest::newRow("first field blank") << QStringList{" \n\t", "second"} << QString("second");
        QTest::newRow("all blank") << QStringList{" ", ""} << QString();
        QTest::newRow("exactly 80") << QStringList{QString(80, 'x')} << QString(80, 'x');
        // The ellipsis comes on top of the 80 characters and appears only when something was cut,
        // so 80 stay as they are and 81 give 80 plus the ellipsis.
        QTest::newRow("81") << QStringList{QString(81, 'x')} << QString(80, 'x') + "…";
    }
    void previewOf()
    {
        QFETCH(QStringList, texts);
        QFETCH(QString, preview);
        // The keys f0, f1 and so on have the same order by insertion and by name, so the first
        // text is the first field either way.
        FieldMap fields;
        for (int i = 0; i < texts.size(); ++i)
            fields.insert(QString("f%1").arg(i), texts.at(i));
        QCOMPARE(SavedInput::previewOf(fields), preview);
    }

    void saveReplaceReadDeleteOnDisk()
    {
        auto saved = std::make_unique<SavedInputs>(m_files, SavedInputs::Lists{}, m_prefs.get());
        QSignalSpy spy(saved.get(), &SavedInputs::changed);
        QFuture<void> first = saved->save(Tool::jsonFormatter, "  Order  ", {{"input", "{\"a\":1}"}});
        // QTRY_VERIFY keeps the event loop running while it waits, so steps of the save that are
        // queued to this thread can still run.
        QTRY_VERIFY(first.isFinished());
        QCOMPARE(saved->forTool(Tool::jsonFormatter).size(), 1);
        const SavedInput older = saved->forTool(Tool::jsonFormatter).first();
        QCOMPARE(older.name, "Order");
        // Seven is the length of the field text {"a":1} without its key.
        QCOMPARE(older.length, 7);
        // The id starts with the tool name and is also the file name. That lets a file be matched
        // to its tool when the index is lost.
        QVERIFY(older.id.startsWith("jsonFormatter-"));
        // Names are trimmed before they are compared, but case counts.
        QVERIFY(saved->contains(Tool::jsonFormatter, " Order "));
        QVERIFY(!saved->contains(Tool::jsonFormatter, "order"));
        QCOMPARE(contentFiles(), QStringList{older.id + ".json"});

        QFuture<void> other = saved->save(Tool::jsonFormatter, "Other", {{"input", "x"}});
        QTRY_VERIFY(other.isFinished());
        // Saving under an existing name replaces that entry and moves it to the front, so the list
        // holds two entries and not three.
        QFuture<void> second = saved->save(Tool::jsonFormatter, "Order", {{"input", "[2]"}});
        QTRY_VERIFY(second.isFinished());
        const QList<SavedInput> list = saved->forTool(Tool::jsonFormatter);
        QCOMPARE(list.size(), 2);
        QCOMPARE(list.at(0).name, "Order");
        QCOMPARE(list.at(1).name, "Other");
        // The replacement gets a new id and thus a new file, so the old text is not overwritten in
        // place.
        QVERIFY(list.at(0).id != older.id);
        // The old file may disappear a little after the save has finished, so its removal is
        // polled for.
        QTRY_VERIFY(!contentFiles().contains(older.id + ".json"));
        // One signal for each of the three saves; a replacement does not announce the removal of
        // the old entry separately.
        QCOMPARE(spy.count(), 3);

        QFuture<FieldMap> read = saved->read(list.at(0));
        QTRY_VERIFY(read.isFinished());
        QCOMPARE(read.result(), FieldMap({{"input", "[2]"}}));

        // The index on disk gives the same list to the next run.
        auto reloaded = loadFromDisk();
        QCOMPARE(reloaded->forTool(Tool::jsonFormatter), list);

        reloaded->remove(Tool::jsonFormatter, "Order");
        QCOMPARE(reloaded->forTool(Tool::jsonFormatter).size(), 1);
        // remove() updates the list at once, while the content file may follow later.
        QTRY_COMPARE(contentFiles(), QStringList{list.at(1).id + ".json"});
        reloaded->remove(Tool::jsonFormatter, "Other");
        m_prefs->waitForWrites();
        // When the last entry of a tool goes, its key is removed instead of keeping an empty list.
        QCOMPARE(m_prefs->getString(SavedInputs::indexKey(Tool::jsonFormatter)), std::nullopt);
    }

    void saveRefusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("message");
        QTest::newRow("blank name") << "  \t " << QStringList{"x"} << "Enter a name.";
        // 5 + 6 = 11 is one over the limit of 10, though neither field exceeds it alone.
        QTest::newRow("one over the limit") << "n" << QStringList{"12345", "678901"} << "Too large.";
        QTest::newRow("exactly the limit") << "n" << QStringList{"12345", "67890"} << QString();
    }
    void saveRefusals()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, texts);
        QFETCH(QString, message);
        // No lists and no preferences are passed, so this object starts empty and works in memory.
        SavedInputs saved(std::make_shared<SmallStore>());
        FieldMap fields;
        for (int i = 0; i < texts.size(); ++i)
            fields.insert(QString("f%1").arg(i), texts.at(i));
        QFuture<void> future = saved.save(Tool::regex, name, fields);
        QTRY_VERIFY(future.isFinished());
        // An empty message stands for success, which is why the same column also decides whether
        // one entry or none is expected.
        QCOMPARE(failureOf(future), message);
        QCOMPARE(saved.forTool(Tool::regex).size(), message.isEmpty() ? 1 : 0);
    }

    void storeLimits()
    {
        // The limit counts in decimal megabytes, 256 times 1,000,000, to agree with the message.
        QCOMPARE(m_files->maxLength(), 256000000);
        QCOMPARE(m_files->tooLargeMessage(),
                 "This input is over 256 MB, too large to save. Use the Save button to "
                 "write it to a file.");
        MemoryContentStore memory;
        // 1073741824 is 2 to the power of 30.
        QCOMPARE(memory.maxLength(), 1073741824);
        QCOMPARE(memory.tooLargeMessage(), "This input is too large to save.");
    }

    void failedContentWriteIsReported()
    {
        // A file where the folder should be makes every write fail.
        QFile blocker(folder());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        SavedInputs saved(m_files, {}, m_prefs.get());
        QFuture<void> future = saved.save(Tool::sql, "q", {{"input", "select 1"}});
        QTRY_VERIFY(future.isFinished());
        // Only the start is compared, because the rest depends on the error that the system
        // reports.
        QVERIFY(failureOf(future).startsWith("Couldn't save: "));
        // The content is written before the entry is listed, so a failed write must not leave a
        // name that leads to no text.
        QVERIFY(saved.forTool(Tool::sql).isEmpty());
    }

    void readFailures_data()
    {
        QTest::addColumn<QByteArray>("fileContents");
        QTest::addColumn<QString>("message");
        // Empty contents mean that the file is deleted and not written again.
        QTest::newRow("file deleted") << QByteArray() << "The saved text of “Mine” is missing.";
        QTest::newRow("not json") << QByteArray("{\"input\": ") << "Couldn't read “Mine”: ";
        // Text that parses but is not an object holds no fields, so it counts as missing and not
        // as unreadable.
        QTest::newRow("json of another shape")
            << QByteArray("[\"input\"]") << "The saved text of “Mine” is missing.";
    }
    void readFailures()
    {
        QFETCH(QByteArray, fileContents);
        QFETCH(QString, message);
        SavedInputs saved(m_files, {}, m_prefs.get());
        QFuture<void> future = saved.save(Tool::hash, "Mine", {{"input", "abc"}});
        QTRY_VERIFY(future.isFinished());
        // The entry is taken from a real save, so the index and the id are valid and only the
        // content file is at fault.
        const SavedInput input = saved.forTool(Tool::hash).first();
        const QString path = m_files->pathFor(input.id);
        QFile::remove(path);
        if (!fileContents.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(fileContents);
        }
        QFuture<FieldMap> read = saved.read(input);
        QTRY_VERIFY(read.isFinished());
        // Asking for the failure twice is fine, since waiting on a finished future rethrows its
        // exception each time.
        QVERIFY2(failureOf(read).startsWith(message), qPrintable(failureOf(read)));
    }

    void textSurvivesTheFile_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("escapes") << QString("quote \" backslash \\ slash / tab\t cr\r lf\n");
        // The characters are appended one by one because a zero inside the literal would end the
        // string there.
        QTest::newRow("control characters")
            << QString("a") + QChar(0x01) + QChar(0x1F) + QChar(0x08) + QChar(0x0C) + QChar(0) + "z";
        // The emoji takes two UTF-16 units, and U+2028 is a line separator that JSON allows
        // unescaped.
        QTest::newRow("non-ascii") << QString("naïve ✓ 日本 😀 \u2028 end");
        QTest::newRow("json input") << QString("{\n  \"a\": [1, \"x\\\"y\"]\n}\n").repeated(500);
    }
    void textSurvivesTheFile()
    {
        QFETCH(QString, text);
        // The second key contains quotes, so keys have to be escaped as well as values.
        const FieldMap fields{{"input", text}, {"key \"quoted\"", "second"}};
        const QString path = m_files->pathFor("round-trip");
        // The folder does not exist yet, so writeFile() has to create it from its first argument.
        FileContentStore::writeFile(folder(), path, fields);
        QCOMPARE(FileContentStore::readFile(path), fields);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QJsonParseError error;
        // Qt's own parser reads the file as a second opinion: a writer and reader with the same
        // mistake would agree with each other and still not produce JSON.
        const QJsonObject object = QJsonDocument::fromJson(file.readAll(), &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(object.value("input").toString(), text);
        // A completed write must not leave its temporary file behind.
        QVERIFY(!QFile::exists(path + ".tmp"));
    }

    void fileReadKeepsOnlyStringEntries()
    {
        QVERIFY(QDir().mkpath(folder()));
        QFile file(m_files->pathFor("x"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Fields are texts, so the number and the object are dropped without failing the read.
        file.write(R"({"input": "text", "n": 3, "o": {}})");
        file.close();
        QCOMPARE(FileContentStore::readFile(file.fileName()), FieldMap({{"input", "text"}}));
    }

    void idsThatLeaveTheFolderAreRefused_data()
    {
        QTest::addColumn<QString>("id");
        // With .json added, this id would lead from the content folder to the outside.json that
        // the test creates next to it.
        QTest::newRow("parent") << "../outside";
        QTest::newRow("absolute") << "/tmp/outside";
        QTest::newRow("backslash") << "..\\outside";
        QTest::newRow("dot dot") << "..";
    }
    void idsThatLeaveTheFolderAreRefused()
    {
        QFETCH(QString, id);
        QFile outside(m_dir->filePath("outside.json"));
        QVERIFY(outside.open(QIODevice::WriteOnly));
        outside.write(R"({"input": "secret"})");
        outside.close();
        QVERIFY(QDir().mkpath(folder()));

        // The index is written by hand because save() makes its own ids and could not produce such
        // an entry.
        const QJsonArray index{QJsonObject{{"id", id}, {"name", "Evil"}}};
        writeIndex(Tool::url, QJsonDocument(index).toJson());
        auto saved = loadFromDisk();
        // The entry is still listed with its id unchanged; the refusal comes when the id is about
        // to be turned into a path.
        QCOMPARE(saved->forTool(Tool::url).size(), 1);
        const SavedInput input = saved->forTool(Tool::url).first();
        QCOMPARE(input.id, id);
        QFuture<FieldMap> read = saved->read(input);
        QTRY_VERIFY(read.isFinished());
        QVERIFY(failureOf(read).startsWith("Couldn't read “Evil”: "));
        // The refused deletion is reported as a warning, since remove() returns no future that
        // could carry the error.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Could not delete saved content "));
        saved->remove(Tool::url, "Evil");
        // The file outside must survive the removal of the entry that points to it.
        QVERIFY(QFile::exists(outside.fileName()));
    }

    void fromJson_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<QString>("savedAt");
        QTest::addColumn<QString>("preview");
        QTest::addColumn<qint64>("length");
        QTest::newRow("complete") << QByteArray(
                                         R"({"id":"a","name":"n","savedAt":"2024-03-01T10:20:30.123Z",)"
                                         R"("preview":"p","length":12})")
                                  << true << "2024-03-01T10:20:30.123Z"
                                  << "p" << qint64(12);
        // Only id and name are required. An unreadable date becomes the start of 1970, and missing
        // values become an empty preview and length 0.
        QTest::newRow("bad date") << QByteArray(R"({"id":"a","name":"n","savedAt":"yesterday"})") << true
                                  << "1970-01-01T00:00:00.000Z"
                                  << "" << qint64(0);
        // 2.5 is not rounded to 2 or 3 but replaced by 0, and a preview that is a number becomes
        // empty.
        QTest::newRow("length not an integer")
            << QByteArray(R"({"id":"a","name":"n","length":2.5,"preview":3})") << true
            << "1970-01-01T00:00:00.000Z"
            << "" << qint64(0);
        QTest::newRow("no name") << QByteArray(R"({"id":"a"})") << false << ""
                                 << "" << qint64(0);
        QTest::newRow("id not a string") << QByteArray(R"({"id":1,"name":"n"})") << false << ""
                                         << "" << qint64(0);
    }
    void fromJson()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, kept);
        QFETCH(QString, savedAt);
        QFETCH(QString, preview);
        QFETCH(qint64, length);
        const auto input = SavedInput::fromJson(QJsonDocument::fromJson(json).object());
        QCOMPARE(input.has_value(), kept);
        // Rows that are refused have no value to look into, so the checks below must not be
        // reached.
        if (!input)
            return;
        QCOMPARE(input->savedAt.toUTC().toString(Qt::ISODateWithMs), savedAt);
        QCOMPARE(input->preview, preview);
        QCOMPARE(input->length, length);
        // Writing an entry and reading it back must give an equal one, including entries that were
        // filled with defaults.
        QCOMPARE(SavedInput::fromJson(input->toJson()), input);
    }

    void loadSkipsBadIndexes()
    {
        writeIndex(Tool::jwt, "not json at all");
        writeIndex(Tool::sql, R"({"id":"a","name":"n"})");
        // Bad elements are skipped one by one, so Daily is kept between an entry without an id and
        // a plain number.
        writeIndex(Tool::cron, R"([{"name":"no id"},{"id":"c1","name":"Daily"},7])");
        auto saved = loadFromDisk();
        QVERIFY(saved->forTool(Tool::jwt).isEmpty());
        QVERIFY(saved->forTool(Tool::sql).isEmpty());
        QCOMPARE(saved->forTool(Tool::cron).size(), 1);
        QCOMPARE(saved->forTool(Tool::cron).first().name, "Daily");
        QCOMPARE(saved->prefs(), m_prefs.get());
    }

    void migratesTheInlineForm()
    {
        // The first two entries use the older form, with the texts inside the index and no usable
        // id. The third already has the present form and must pass through unchanged, so a list
        // may mix both.
        writeIndex(
            Tool::regex,
            R"([{"name":"Emails","savedAt":"2023-05-06T07:08:09Z","fields":{"pattern":"\\w+@\\w+","test":)"
            R"("a@b","flags":3}},{"fields":{"pattern":"x"},"id":null,"savedAt":17},)"
            R"({"id":"regex-1-a","name":"New form"}])");
        auto saved = loadFromDisk();
        const QList<SavedInput> list = saved->forTool(Tool::regex);
        QCOMPARE(list.size(), 3);
        QCOMPARE(list.at(0).name, "Emails");
        QCOMPARE(list.at(0).savedAt, QDateTime(QDate(2023, 5, 6), QTime(7, 8, 9), Qt::UTC));
        // Seven characters of \w+@\w+ and three of a@b make 10. The flags value is a number and
        // does not count as a field.
        QCOMPARE(list.at(0).length, 10);
        QCOMPARE(list.at(0).preview, "\\w+@\\w+");
        QCOMPARE(list.at(1).name, "Untitled");
        // A savedAt that is not a date string is replaced by the time of migration. The ten
        // minutes leave room for a slow run.
        QVERIFY(qAbs(list.at(1).savedAt.secsTo(QDateTime::currentDateTimeUtc())) < 600);
        QCOMPARE(list.at(2).id, "regex-1-a");

        // The texts have moved into a content file of their own, so they are read like those of
        // any other entry.
        QFuture<FieldMap> read = saved->read(list.at(0));
        QTRY_VERIFY(read.isFinished());
        QCOMPARE(read.result(), FieldMap({{"pattern", "\\w+@\\w+"}, {"test", "a@b"}}));

        m_prefs->waitForWrites();
        const QString indexText = *m_prefs->getString(SavedInputs::indexKey(Tool::regex));
        // The index is compared as text to fix the order of the keys, which a parsed QJsonObject
        // would not show. The time has gained its milliseconds.
        QVERIFY(indexText.startsWith(
            QString(R"([{"id":"%1","name":"Emails","savedAt":"2023-05-06T07:08:09.000Z",)"
                    R"("preview":"\\w+@\\w+","length":10},)")
                .arg(list.at(0).id)));
        const QJsonArray index = QJsonDocument::fromJson(indexText.toUtf8()).array();
        QCOMPARE(index.size(), 3);
        for (const QJsonValue &element : index) {
            // Checks that the fields entry is gone from each element, so no text is kept twice.
            QStringList keys = element.toObject().keys();
            keys.sort();
            QCOMPARE(keys, QStringList({"id", "length", "name", "preview", "savedAt"}));
        }
        // A second start finds nothing left to migrate.
        QCOMPARE(loadFromDisk()->forTool(Tool::regex), list);
    }

    void damagedPreferencesFindSavedInputsAgain()
    {
        SavedInputs saved(m_files, {}, m_prefs.get());
        {
            QFuture<void> done = saved.save(Tool::jsonFormatter, "older", {{"input", "{\"a\": 1}"}});
            QTRY_VERIFY(done.isFinished());
        }
        // The list is sorted by time after recovery, so the two saves must not fall into the same
        // millisecond.
        QTest::qWait(2);
        {
            QFuture<void> done = saved.save(Tool::jsonFormatter, "newer", {{"input", "[1,\n 2]"}});
            QTRY_VERIFY(done.isFinished());
        }
        {
            QFuture<void> done = saved.save(Tool::sql, "query", {{"input", "select 1"}});
            QTRY_VERIFY(done.isFinished());
        }
        const QList<SavedInput> before = saved.forTool(Tool::jsonFormatter);
        // A write still under way could otherwise replace the damaged text written below with a
        // good file.
        m_prefs->waitForWrites();
        {
            QFile file(m_dir->filePath("preferences.json"));
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // The text breaks off inside a string, as if writing had been cut short, so no index
            // can be read from it.
            file.write("{\"saved.sql\": \"[{\\\"id\\\"");
        }
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Preferences damaged "));
        // With the indexes gone, the lists have to be rebuilt from the content files and the ids
        // in their names.
        auto again = loadFromDisk();
        QCOMPARE(again->prefs(), m_prefs.get());
        QVERIFY(m_prefs->damage());

        // Found again: same ids and texts, newest first, under recovered names.
        const QList<SavedInput> list = again->forTool(Tool::jsonFormatter);
        QCOMPARE(list.size(), 2);
        QCOMPARE(list.at(0).id, before.at(0).id);
        QCOMPARE(list.at(1).id, before.at(1).id);
        // The old names were stored only in the lost index, so new ones have to be made up, and
        // they must differ because a name identifies an entry within its tool.
        QVERIFY(list.at(0).name.startsWith("Recovered "));
        QVERIFY(list.at(0).name != list.at(1).name);
        QCOMPARE(list.at(0).preview, "[1, 2]");
        // The length counts the original text with its line break and space, 7 characters, while
        // the preview above has them collapsed into one space.
        QCOMPARE(list.at(0).length, 7);
        QVERIFY(qAbs(list.at(0).savedAt.msecsTo(before.at(0).savedAt)) < 1000);
        QFuture<FieldMap> read = again->read(list.at(1));
        QTRY_VERIFY(read.isFinished());
        QCOMPARE(read.result(), FieldMap({{"input", "{\"a\": 1}"}}));
        QCOMPARE(again->forTool(Tool::sql).size(), 1);

        // The rebuilt index is on disk, and saving goes on normally.
        {
            QFuture<void> done = again->save(Tool::sql, "another", {{"input", "select 2"}});
            QTRY_VERIFY(done.isFinished());
        }
        // One recovered and one new entry: the save must have extended the rebuilt index and not
        // replaced it.
        QCOMPARE(loadFromDisk()->forTool(Tool::sql).size(), 2);
        QCOMPARE(loadFromDisk()->forTool(Tool::jsonFormatter), list);
    }

    void onlyUsableUnindexedFilesAreRecovered()
    {
        QVERIFY(QDir().mkpath(folder()));
        // Places a file straight into the content folder without an index entry, which is what
        // recovery looks for.
        const auto put = [this](const QString &name, const QByteArray &bytes) {
            QFile file(folder() + "/" + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        };
        // This file and the next carry the same time in their names, so both would get the same
        // recovered name, and the second must be told apart by a suffix.
        put("cron-1700000000000000-abc.json", R"({"expression":"0 * * * *"})");
        put("cron-1700000000000000-abd.json", R"({"expression":"5 * * * *"})");
        // The part before the first dash is no known tool, so there is no list that the file could
        // join.
        put("notATool-1700000000000000-x.json", R"({"input":"kept"})");
        put("jwt-1700000000000000-bad.json", "{ not json");
        put("sql-1700000000000000-arr.json", "[1]");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Could not recover saved content jwt-"));
        auto saved = loadFromDisk();
        const QList<SavedInput> cron = saved->forTool(Tool::cron);
        QCOMPARE(cron.size(), 2);
        // The number in the file name counts microseconds: 1700000000000000 divided by 1000 gives
        // the milliseconds expected here.
        QCOMPARE(cron.at(0).savedAt, QDateTime::fromMSecsSinceEpoch(1700000000000, Qt::UTC));
        QVERIFY(cron.at(1).name.endsWith(" (2)"));
        QVERIFY(saved->forTool(Tool::jwt).isEmpty());
        QVERIFY(saved->forTool(Tool::sql).isEmpty());
        // What cannot be recovered stays on disk untouched.
        QCOMPARE(contentFiles().size(), 5);
    }

    void leftoversOfCutSavesAreRemovedAtStart()
    {
        QVERIFY(QDir().mkpath(folder()));
        // The first two names end in .tmp, as left by a save that was cut off, and must go even
        // though their content is valid JSON. The third is a finished file without an index entry.
        for (const char *name : {"sql-1-a.json.tmp", "json-2-b.json.tmp", "sql-3-c.json"}) {
            QFile file(folder() + "/" + QLatin1String(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(R"({"input":"x"})");
        }
        auto saved = loadFromDisk();
        QCOMPARE(contentFiles(), QStringList({"sql-3-c.json"}));
        // The finished file is not just spared by the clean-up but also recovered into the list of
        // its tool.
        QCOMPARE(saved->forTool(Tool::sql).size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestSavedInputs)
#include "tst_saved_inputs.moc"
