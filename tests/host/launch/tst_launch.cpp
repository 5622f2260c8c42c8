// Starts the engine the way the desktop host does, with a tool name and a
// file on the command line, and looks at the window that opens.
#include "host/engine/dexaro_engine.h"

#include "app/main/DexaroApp.h"
#include "app/shell/Shell.h"
#include "ui/image_views/ImageConverterView.h"
#include "ui/kit/components/InputPane.h"
#include "ui/kit/components/MessageBar.h"
#include "ui/kit/editor/TextController.h"

#include <QApplication>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

using namespace dexaro;

namespace {

// Lets unique_ptr free the controller through the engine's own C function, also when a failed
// check leaves a test early. It is not called for a null pointer.
struct ControllerCloser
{
    void operator()(DexaroViewController *controller) const { DexaroViewControllerDestroy(controller); }
};
using Controller = std::unique_ptr<DexaroViewController, ControllerCloser>;

// "@name" in the arguments stands for a path in `dir`.
Controller launch(const QStringList &arguments, const QTemporaryDir &dir)
{
    // Owns the encoded bytes that the C strings below point into, so it must live until the engine
    // has been created.
    std::vector<QByteArray> storage;
    // A bare "@" leaves an empty name and so gives the path of the directory itself, which the row
    // "a folder" uses.
    for (const QString &argument : arguments)
        storage.push_back(argument.startsWith('@') ? dir.filePath(argument.mid(1)).toLocal8Bit()
                                                   : argument.toLocal8Bit());
    std::vector<const char *> pointers;
    for (const QByteArray &argument : storage)
        pointers.push_back(argument.constData());
    const DexaroEngineProperties properties{"", "", "", int(pointers.size()), pointers.data()};
    // A null engine or a null controller ends in an empty result, which the tests check before
    // they look for a window.
    DexaroEngineRef engine = DexaroEngineCreate(&properties);
    if (!engine)
        return nullptr;
    Controller controller(DexaroViewControllerCreate(1280, 720, engine));
    if (controller)
        DexaroViewShow(DexaroViewControllerGetView(controller.get()));
    return controller;
}

// Takes the first visible DexaroApp among the top-level widgets, or null when there is none.
// Hidden windows are passed over.
DexaroApp *mainWindow()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *app = qobject_cast<DexaroApp *>(top); app && app->isVisible())
            return app;
    return nullptr;
}

} // namespace

class TestLaunch : public QObject
{
    Q_OBJECT

private slots:
    // Points the standard locations at test directories, so settings looked up there are not the
    // user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void opensTheToolAndFile_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("text");    // the tool's input afterwards, when it has one
        QTest::addColumn<QString>("message"); // the start of the message shown, or ""
        // The \r\n is part of the expected text: loading the file must not change its line
        // endings.
        const QString json = u"{\"a\": [1, 2]}\r\n"_qs;
        // The command line spells tools with hyphens, while tools::name() gives "jsonFormatter"
        // for the same tool.
        QTest::newRow("kebab name and a file")
            << QStringList{"json-formatter", "@input.json"} << "jsonFormatter" << json << "";
        QTest::newRow("--tool and a file")
            << QStringList{"--tool", "sql", "@input.json"} << "sql" << json << "";
        QTest::newRow("a file alone") << QStringList{"@input.json"} << "jsonViewer" << json << "";
        // In Latin-1 the byte E9 is é, but in UTF-8 it starts a longer sequence that never comes.
        // So one byte becomes one U+FFFD, and the message counts it.
        QTest::newRow("invalid UTF-8 opens with replacement characters")
            << QStringList{"sql", "@latin1.txt"} << "sql" << u"caf\uFFFD"_qs
            << "The file is not valid UTF-8; 1 byte was replaced";
        // The character inspector checks the file's encoding, as its own button does.
        QTest::newRow("character inspector guesses the encoding")
            << QStringList{"char-inspector", "@latin1.txt"} << "charInspector" << u"café"_qs << "";
        // An unknown name does not stop the start: the window opens on jsonViewer and says what
        // was wrong.
        QTest::newRow("misspelt tool") << QStringList{"json-formater"} << "jsonViewer"
                                       << ""
                                       << "There is no tool called “json-formater”";
        QTest::newRow("missing file") << QStringList{"sql", "@missing.sql"} << "sql"
                                      << ""
                                      << "Couldn't open the file: ";
        QTest::newRow("a folder") << QStringList{"jwt", "@"} << "jwt"
                                  << ""
                                  << "Couldn't open the file: ";
        // Here the file exists, but the tool has nowhere to put it. The empty text also keeps the
        // test from looking for an input pane.
        QTest::newRow("a tool without input") << QStringList{"uuid", "@input.json"} << "uuid"
                                              << ""
                                              << "UUID Generator has no input to load";
    }

    void opensTheToolAndFile()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, tool);
        QFETCH(QString, text);
        QFETCH(QString, message);
        // Each row gets a fresh directory with the same two files. missing.sql is not created,
        // which is the point of its row.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile input(dir.filePath("input.json"));
        QVERIFY(input.open(QIODevice::WriteOnly));
        input.write("{\"a\": [1, 2]}\r\n");
        input.close();
        QFile latin1(dir.filePath("latin1.txt"));
        QVERIFY(latin1.open(QIODevice::WriteOnly));
        latin1.write("caf\xE9");
        latin1.close();

        // Declared after dir and so destroyed before it: the controller is gone by the time the
        // files are removed.
        const Controller controller = launch(arguments, dir);
        QVERIFY(controller);
        DexaroApp *window = mainWindow();
        QVERIFY(window);
        // Waits with the event loop running, so a selection made shortly after the window opens
        // still counts.
        QTRY_COMPARE(tools::name(window->shell()->selected()), tool);
        if (!text.isEmpty()) {
            auto *pane = window->shell()->pageFor(window->shell()->selected())->findChild<InputPane *>();
            QVERIFY(pane);
            QTRY_COMPARE(pane->controller()->text(), text);
        }
        // Searched again on every call, because the bar may not exist yet at the first look.
        const auto bar = [window] { return window->findChild<MessageBar *>("messageBar"); };
        if (message.isEmpty()) {
            // That no message comes cannot be waited for, so a late one gets 100 ms to show up. No
            // bar at all is fine too.
            QTest::qWait(100);
            if (bar())
                QVERIFY2(!bar()->isVisible(), qPrintable(bar()->message()));
        } else {
            QTRY_VERIFY(bar() && bar()->isVisible());
            // Only the start is compared, because the rest can hold the system's own reason, which
            // differs between machines.
            QVERIFY2(bar()->message().startsWith(message), qPrintable(bar()->message()));
        }
    }

    // No tool is named here, so the choice of the image converter has to come from the file alone.
    void opensAnImageInTheImageConverter()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QImage image(3, 2, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(dir.filePath("red.png")));
        const Controller controller = launch({"@red.png"}, dir);
        QVERIFY(controller);
        DexaroApp *window = mainWindow();
        QVERIFY(window);
        QCOMPARE(window->shell()->selected(), Tool::imageConverter);
        auto *page = window->shell()->pageFor(Tool::imageConverter)->findChild<ImageConverterView *>();
        QVERIFY(page);
        // The page is there at once, but the picture may arrive later, so this waits for it before
        // the name is read.
        QTRY_VERIFY(page->source().has_value());
        // The name is kept without its directory and ending: red.png gives "red".
        QCOMPARE(page->baseName(), u"red"_qs);
    }
};

// Unlike the tests of the command line, this one needs a full QApplication, since it opens real
// widgets.
QTEST_MAIN(TestLaunch)
#include "tst_launch.moc"
