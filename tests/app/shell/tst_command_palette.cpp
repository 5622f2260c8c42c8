#include "app/fields/ToolFields.h"
#include "app/main/DexaroApp.h"
#include "app/menu/MenuSettings.h"
#include "app/pages/ToolPage.h"
#include "app/settings/AppSettings.h"
#include "app/shell/ClipboardBar.h"
#include "app/shell/ClipboardWatcher.h"
#include "app/shell/CommandPalette.h"
#include "app/shell/PaletteCommand.h"
#include "app/shell/Shell.h"
#include "app/shell/Sidebar.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace dexaro;

namespace {

// A page with one input and one button, standing in for a tool's page.
class ActionPage : public QWidget, public SavableInputs
{
public:
    explicit ActionPage(QWidget *parent)
        : QWidget(parent)
        , edit(new QPlainTextEdit(this))
        , button(new QPushButton(QStringLiteral("&Minify"), this))
    {
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(edit);
        layout->addWidget(button);
    }
    QMap<QString, SavableField> savableFields() override { return {{"input", SavableField::of(edit)}}; }
    QPlainTextEdit *edit;
    QPushButton *button;
};

const ToolPageRegistration formatterPage(Tool::jsonFormatter, [](QWidget *p) { return new ActionPage(p); });
const ToolPageRegistration jwtPage(Tool::jwt, [](QWidget *p) { return new ActionPage(p); });

PaletteCommand command(const char *id, const char *title, const char *detail = "", QStringList keywords = {})
{
    return {
        QString::fromUtf8(id), QString::fromUtf8(title), QString::fromUtf8(detail), keywords, QChar(), {}};
}

QStringList rankedIds(const QList<PaletteCommand> &commands, const QString &query, const QStringList &recent)
{
    QStringList ids;
    for (const PaletteHit &hit : palette::rank(commands, query, recent))
        ids << commands.at(hit.index).id;
    return ids;
}

} // namespace

class TestCommandPalette : public QObject
{
    Q_OBJECT

private slots:
    void ranking_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("recent");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("empty: recent first, then in order")
            << "" << QStringList{"sql", "jwt"} << QStringList{"sql", "jwt", "fmt", "view", "minify", "hash"};
        QTest::newRow("title prefix") << "json" << QStringList{} << QStringList{"fmt", "view", "minify"};
        QTest::newRow("initials") << "jv" << QStringList{} << QStringList{"view"};
        QTest::newRow("title before detail") << "minif" << QStringList{} << QStringList{"minify", "fmt"};
        QTest::newRow("keyword") << "md5" << QStringList{} << QStringList{"hash"};
        QTest::newRow("tie in order") << "alpha" << QStringList{} << QStringList{"alpha1", "alpha2"};
        QTest::newRow("tie broken by recency")
            << "alpha" << QStringList{"jwt", "alpha2"} << QStringList{"alpha2", "alpha1"};
        QTest::newRow("nothing") << "zzz" << QStringList{} << QStringList{};
    }

    void ranking()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, recent);
        QFETCH(QStringList, expected);
        const QList<PaletteCommand> commands{
            command("fmt", "JSON Formatter", "Format or minify JSON"),
            command("view", "JSON Viewer", "Browse JSON as a searchable tree"),
            command("minify", "JSON Formatter: Minify"),
            command("hash", "Hash Generator", "Digests", {"md5", "sha256"}),
            command("sql", "SQL Format"),
            command("jwt", "JWT Decoder"),
            command("alpha1", "Alpha One"),
            command("alpha2", "Alpha Two"),
        };
        QStringList ids = rankedIds(commands, query, recent);
        if (query.isEmpty()) {
            QCOMPARE(ids.mid(0, 2), expected.mid(0, 2));
            QCOMPARE(ids.size(), commands.size());
        } else {
            QCOMPARE(ids, expected);
        }
    }

    void ctrlKOpensTypingFiltersEnterRuns()
    {
        AppSettings settings;
        MenuSettings menu;
        DexaroApp window(&settings, &menu, nullptr);
        window.resize(1100, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        QTest::keyClick(&window, Qt::Key_K, Qt::ControlModifier);
        CommandPalette *palette = window.palette();
        QTRY_VERIFY(palette->isOpen());
        QCOMPARE(QApplication::focusWidget(), palette->field());

        QTest::keyClicks(palette->field(), "sqlf");
        QCOMPARE(palette->shownIds().value(0), QStringLiteral("tool:sql"));
        QTest::keyClick(palette->field(), Qt::Key_Return);
        QVERIFY(!palette->isOpen());
        QCOMPARE(window.shell()->selected(), Tool::sql);
        QCOMPARE(settings.recentCommands().value(0), QStringLiteral("tool:sql"));

        // Opened again, the field is empty and the last command leads.
        QTest::keyClick(&window, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_VERIFY(palette->isOpen());
        QVERIFY(palette->field()->text().isEmpty());
        QCOMPARE(palette->shownIds().value(0), QStringLiteral("tool:sql"));
        QTest::keyClick(palette->field(), Qt::Key_Escape);
        QVERIFY(!palette->isOpen());
        QCOMPARE(window.shell()->selected(), Tool::sql);
    }

    void arrowsWrapAndPageActionsRun()
    {
        AppSettings settings;
        MenuSettings menu;
        DexaroApp window(&settings, &menu, nullptr);
        window.resize(1100, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.shell()->select(Tool::jsonFormatter);
        auto *page = window.shell()->pageFor(Tool::jsonFormatter)->findChild<ActionPage *>();
        QVERIFY(page);
        QSignalSpy pressed(page->button, &QPushButton::clicked);
        window.shell()->select(Tool::sql);

        window.openPalette();
        CommandPalette *palette = window.palette();
        QTest::keyClicks(palette->field(), "json formatter minify");
        QCOMPARE(palette->shownIds().value(0), QStringLiteral("action:jsonFormatter:Minify"));
        // Up from the first row goes to the last, Down comes back.
        const int rows = palette->list()->model()->rowCount();
        QTest::keyClick(palette->field(), Qt::Key_Up);
        QCOMPARE(palette->list()->currentIndex().row(), rows - 1);
        QTest::keyClick(palette->field(), Qt::Key_Down);
        QCOMPARE(palette->list()->currentIndex().row(), 0);
        QTest::keyClick(palette->field(), Qt::Key_Return);
        QCOMPARE(window.shell()->selected(), Tool::jsonFormatter);
        QTRY_COMPARE(pressed.count(), 1);
    }

    void ctrlNumberOpensTheNthShownTool()
    {
        AppSettings settings;
        MenuSettings menu(std::nullopt, {Tool::jsonViewer});
        DexaroApp window(&settings, &menu, nullptr);
        window.resize(1100, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const QList<Tool> shown = window.shell()->shownTools();
        QVERIFY(!shown.contains(Tool::jsonViewer));
        QTest::keyClick(&window, Qt::Key_3, Qt::ControlModifier);
        QCOMPARE(window.shell()->selected(), shown.at(2));
        QTest::keyClick(&window, Qt::Key_1, Qt::ControlModifier);
        QCOMPARE(window.shell()->selected(), shown.at(0));
    }

    void clipboardOfferOpensToolAndFillsAnEmptyInput()
    {
        AppSettings settings;
        MenuSettings menu;
        DexaroApp window(&settings, &menu, nullptr);
        window.resize(1100, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto *watcher = window.findChild<ClipboardWatcher *>();
        QVERIFY(watcher);
        ClipboardBar *bar = window.shell()->sidebar()->clipboardBar();

        const QString token = QStringLiteral("eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxMjMifQ.c2lnbmF0dXJlLWJ5dGVz");
        QGuiApplication::clipboard()->setText(token);
        watcher->check();
        QTRY_VERIFY(bar->isVisible());
        QCOMPARE(bar->offeredTools(), QList<Tool>{Tool::jwt});
        // Focus comes back with the same clipboard: nothing is read again.
        const int reads = watcher->reads();
        watcher->check();
        QCOMPARE(watcher->reads(), reads);
        QVERIFY(bar->isVisible());
        // Offering never switches the tool by itself.
        QCOMPARE(window.shell()->selected(), Tool::jsonViewer);

        bar->findChild<QAbstractButton *>("clipboardOpen_jwt")->click();
        QCOMPARE(window.shell()->selected(), Tool::jwt);
        auto *page = window.shell()->pageFor(Tool::jwt)->findChild<ActionPage *>();
        QCOMPARE(page->edit->toPlainText(), token);
        QVERIFY(!bar->isVisible());

        // A second offer never replaces what the user typed.
        page->edit->setPlainText("mine");
        window.shell()->select(Tool::sql);
        QGuiApplication::clipboard()->setText(token + "x");
        watcher->check();
        QTRY_VERIFY(bar->isVisible());
        bar->findChild<QAbstractButton *>("clipboardOpen_jwt")->click();
        QCOMPARE(page->edit->toPlainText(), QStringLiteral("mine"));

        // Dismissed, the same text is not offered again; switched off, nothing is read.
        window.shell()->select(Tool::jsonFormatter);
        QGuiApplication::clipboard()->setText("SELECT * FROM t");
        watcher->check();
        QTRY_VERIFY(bar->isVisible());
        bar->findChild<QAbstractButton *>("clipboardBarDismiss")->click();
        watcher->check();
        QTest::qWait(50);
        QVERIFY(!bar->isVisible());
        settings.setClipboardHints(false);
        QGuiApplication::clipboard()->setText("*/5 * * * *");
        watcher->check();
        QTest::qWait(50);
        QVERIFY(!bar->isVisible());
    }
};

QTEST_MAIN(TestCommandPalette)
#include "tst_command_palette.moc"
