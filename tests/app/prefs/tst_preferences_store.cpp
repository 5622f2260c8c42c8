/*
 * Checks a key-value store that keeps typed values in a JSON file, answers reads from memory and
 * writes in the background. Changes return a future that finishes, or throws, with the write;
 * waitForWrites() and the destructor also wait for pending writes. The tests therefore wait or
 * close a store before they open a second one on the same path to see what reached the disk. Other
 * tests put damaged content or a blocked folder in place first and check that the old bytes are
 * kept.
 */
#include "app/prefs/PreferencesStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace dexaro;

class TestPreferencesStore : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // The sub folder is not made by the tests, so the first write has to create it.
    QString path() const { return m_dir.filePath(QStringLiteral("sub/preferences.json")); }

    // Returns an empty array when the file cannot be opened.
    static QByteArray read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

private slots:
    // Both paths lie in a folder shared by the whole run, so values left by an earlier test must
    // go first.
    void init()
    {
        QFile::remove(path());
        QFile::remove(m_dir.filePath(QStringLiteral("preferences.json")));
    }

    void typedValuesSurviveReopening()
    {
        {
            PreferencesStore store(path());
            QCOMPARE(store.getString("a"), std::nullopt);
            // Reading an absent key must not create the file.
            QVERIFY(!QFile::exists(path()));
            store.setString("s", "text");
            store.setDouble("d", 12.5);
            store.setBool("b", true);
            store.setStringList("l", {"x", "y"});
            // Reads see a change at once, before it reaches the disk.
            QCOMPARE(store.getDouble("d"), 12.5);
            store.waitForWrites();
        }
        PreferencesStore again(path());
        QCOMPARE(again.getString("s"), QString("text"));
        QCOMPARE(again.getDouble("d"), 12.5);
        QCOMPARE(again.getBool("b"), true);
        QCOMPARE(again.getStringList("l"), QStringList({"x", "y"}));
        // The wait matters because the store on the next line reads the file, not the memory of
        // this one.
        again.remove("s").waitForFinished();
        QCOMPARE(PreferencesStore(path()).getString("s"), std::nullopt);
    }

    void wrongTypeIsAnError_data()
    {
        QTest::addColumn<QByteArray>("json");
        // The number picks the getter in the switch of wrongTypeIsAnError(): 0 double, 1 bool, 2
        // string list, 3 string.
        QTest::addColumn<int>("getter");
        QTest::newRow("string read as number") << QByteArray(R"({"k": "16"})") << 0;
        QTest::newRow("number read as bool") << QByteArray(R"({"k": 1})") << 1;
        QTest::newRow("list holding a number") << QByteArray(R"({"k": ["a", 2]})") << 2;
        QTest::newRow("bool read as string") << QByteArray(R"({"k": true})") << 3;
    }
    // A value of another type throws instead of being converted or treated as absent, so "16" is
    // no number and 1 is no bool. The error belongs to the key: the store itself stays usable.
    void wrongTypeIsAnError()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, getter);
        write(m_dir.filePath("preferences.json"), json);
        PreferencesStore store(m_dir.filePath("preferences.json"));
        switch (getter) {
        case 0:
            QVERIFY_THROWS_EXCEPTION(PreferencesError, store.getDouble("k"));
            break;
        case 1:
            QVERIFY_THROWS_EXCEPTION(PreferencesError, store.getBool("k"));
            break;
        case 2:
            QVERIFY_THROWS_EXCEPTION(PreferencesError, store.getStringList("k"));
            break;
        default:
            QVERIFY_THROWS_EXCEPTION(PreferencesError, store.getString("k"));
        }
        // Other keys stay readable.
        QCOMPARE(store.getString("absent"), std::nullopt);
    }

    void damagedFileIsMovedAsideAndReplaced_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<bool>("folder");
        QTest::newRow("not json") << QByteArray("settings.theme = dark") << false;
        QTest::newRow("truncated") << QByteArray("{\"settings.theme\": \"dark\",") << false;
        QTest::newRow("empty") << QByteArray() << false;
        // The explicit length of 11 keeps the zero bytes; without it the array would end at the
        // first of them, after 8 bytes.
        QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\xff", 11) << false;
        // This is valid JSON, but the top level has to be an object to hold keys.
        QTest::newRow("an array") << QByteArray("[1, 2]") << false;
        QTest::newRow("a folder in its place") << QByteArray() << true;
    }
    void damagedFileIsMovedAsideAndReplaced()
    {
        QFETCH(QByteArray, contents);
        QFETCH(bool, folder);
        const QString file = m_dir.filePath("preferences.json");
        if (folder)
            QVERIFY(QDir().mkpath(file + "/inside"));
        else
            write(file, contents);
        PreferencesStore store(file);
        // The warning has to be announced before open(), which is where the file is read and moved
        // aside.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Preferences damaged "));
        store.open();
        const auto damage = store.damage();
        QVERIFY(damage);
        QVERIFY(!damage->problem.isEmpty());
        QVERIFY2(QFileInfo(damage->keptAs).fileName().startsWith("preferences.json.damaged-"),
                 qPrintable(damage->keptAs));
        // The damaged copy is kept as it was, and the store works on a fresh file.
        if (folder)
            QVERIFY(QFileInfo(damage->keptAs + "/inside").isDir());
        else
            QCOMPARE(read(damage->keptAs), contents);
        QCOMPARE(store.getString("settings.theme"), std::nullopt);
        store.setString("settings.theme", "light").waitForFinished();
        QCOMPARE(PreferencesStore(file).getString("settings.theme"), QString("light"));
        // Once the fresh file is written, a new store must not report the old damage again.
        QVERIFY(!PreferencesStore(file).damage());
        if (!folder)
            QCOMPARE(read(damage->keptAs), contents);
        // The kept copy is a folder in one row and a file in the others. Whichever call does not
        // fit does nothing.
        QDir(damage->keptAs).removeRecursively();
        QFile::remove(damage->keptAs);
    }

    // The second damaged file turns up right after the first, so the kept name must be distinct
    // even for two copies made in quick succession.
    void secondDamagedCopyDoesNotReplaceTheFirst()
    {
        const QString file = m_dir.filePath("preferences.json");
        QStringList kept;
        for (const QByteArray &contents : {QByteArray("first"), QByteArray("second")}) {
            write(file, contents);
            // A new store per round is needed because the file is examined when a store opens it.
            PreferencesStore store(file);
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Preferences damaged "));
            store.open();
            kept.append(store.damage()->keptAs);
        }
        QVERIFY(kept.at(0) != kept.at(1));
        QCOMPARE(read(kept.at(0)), "first");
        QCOMPARE(read(kept.at(1)), "second");
    }

    void damagedFileThatCannotBeMovedIsNeverOverwritten()
    {
        const QString folder = m_dir.filePath("locked");
        QVERIFY(QDir().mkpath(folder));
        const QString file = folder + "/preferences.json";
        write(file, "[1]");
        // Moving a file needs write permission on its folder, so with only read and execute left
        // the damaged file cannot be renamed.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        if (QFileInfo(folder).isWritable())
            QSKIP("Running with rights that ignore folder permissions.");
        PreferencesStore store(file);
        QVERIFY_THROWS_EXCEPTION(PreferencesError, store.open());
        // Damage is still recorded when the move fails, and an empty keptAs tells that no copy was
        // made.
        QVERIFY(store.damage() && store.damage()->keptAs.isEmpty());
        // The store must refuse to write here, because writing would destroy the only copy of the
        // damaged content. The change reports this through its future.
        QFuture<void> change = store.setString("settings.theme", "light");
        QVERIFY_THROWS_EXCEPTION(PreferencesError, change.waitForFinished());
        store.waitForWrites();
        // Write permission is given back so that the temporary folder can be deleted at the end.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(read(file), "[1]");
    }

    void getAllAndClearStayWithinTheAllowList()
    {
        PreferencesStore store(path());
        store.setString("saved.a", "1");
        store.setString("saved.b", "2");
        store.setString("other", "3");
        {
            // The store is created before its file has any content, so this works only because the
            // file is not read until getAll().
            PreferencesStore odd(m_dir.filePath("odd.json"));
            QFile file(odd.filePath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(R"({"a": null, "b": {"x": 1}, "c": [1], "d": ["ok"]})");
            file.close();
            // Unlike the typed getters, getAll() leaves out values it cannot represent instead of
            // throwing: null, an object and a list holding a number are skipped, and only d
            // remains.
            QCOMPARE(odd.getAll({"a", "b", "c", "d"}), QVariantMap({{"d", QStringList{"ok"}}}));
        }
        QCOMPARE(store.getAll({"saved.a", "saved.b", "saved.c"}),
                 QVariantMap({{"saved.a", QString("1")}, {"saved.b", QString("2")}}));
        // Clearing a key that does not exist is no error, and keys outside the list stay.
        store.clear({"saved.a", "missing"}).waitForFinished();
        QCOMPARE(store.getString("saved.a"), std::nullopt);
        QCOMPARE(store.getString("other"), QString("3"));
        store.waitForWrites();
        QCOMPARE(PreferencesStore(path()).getString("saved.b"), QString("2"));
    }

    // None of the 200 changes is waited for, so the destructor has to finish the writing, and the
    // file must end with the last value, 199, not an earlier one that was written late.
    void manyQuickWritesKeepTheLastValue()
    {
        {
            PreferencesStore store(path());
            for (int i = 0; i < 200; ++i)
                store.setDouble("n", i);
        }
        QCOMPARE(PreferencesStore(path()).getDouble("n"), 199.0);
    }

    void unwritableFolderFailsTheWrite()
    {
        // A plain file where the parent folder should be means the folder cannot be created,
        // whatever rights the user has.
        const QString blocker = m_dir.filePath("blocker");
        write(blocker, "file, not a folder");
        PreferencesStore store(blocker + "/preferences.json");
        // From here on this local hides the helper function of the same name.
        QFuture<void> write = store.setBool("b", true);
        QVERIFY_THROWS_EXCEPTION(PreferencesError, write.waitForFinished());
        // Memory keeps the change even though the disk did not.
        QCOMPARE(store.getBool("b"), true);
    }
};

QTEST_GUILESS_MAIN(TestPreferencesStore)
#include "tst_preferences_store.moc"
