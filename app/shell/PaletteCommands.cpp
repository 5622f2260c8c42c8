/*
 * Builds the palette's command list from three sources: the tools, the labelled controls on their
 * pages, and the window's own actions. Page controls are found by walking the widget tree, and the
 * same walk serves twice: buttonLabels() collects the labels, and pressOnPage() later finds the
 * control again by its label. A command therefore stores a tool and a label, not a widget, and
 * works even if the page is built only when it runs.
 */
#include "app/shell/PaletteCommands.h"

#include "app/settings/AppSettings.h"
#include "app/shell/IconFont.h"
#include "app/shell/Shell.h"
#include "app/theme/Palette.h"

#include <QAbstractButton>
#include <QAction>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>

namespace dexaro::palette {
namespace {

// These code points lie in Unicode's private use area, so they show as icons only when drawn with
// the icon font, as PaletteDelegate does.
constexpr char16_t themeGlyph = 0xE51C;     // dark_mode
constexpr char16_t sidebarGlyph = 0xF114;   // view_sidebar
constexpr char16_t zoomInGlyph = 0xE8FF;    // zoom_in
constexpr char16_t zoomOutGlyph = 0xE900;   // zoom_out
constexpr char16_t zoomResetGlyph = 0xEA10; // fit_screen
constexpr char16_t loadGlyph = 0xE98B;      // bookmarks
constexpr char16_t saveGlyph = 0xE598;      // bookmark_add

QString plainLabel(const QString &text)
{
    // "&Save" shows as "Save", "A && B" as "A & B".
    QString plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Skipping one ampersand and copying whatever follows handles both cases: in "&&" the
        // second one is copied. A lone ampersand at the very end has nothing after it and is kept.
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        plain += text[i];
    }
    return plain.trimmed();
}

// The controls of a page a user can see and press: buttons with a label,
// and the labelled actions widgets offer (the choices of a segmented control).
void forEachPageControl(QWidget *page,
                        const std::function<void(const QString &, const std::function<void()> &)> &visit)
{
    if (!page)
        return;
    for (QWidget *widget : page->findChildren<QWidget *>()) {
        // Visibility is tested relative to the page, so controls still count while the page itself
        // is not on screen, but those on a hidden inner tab do not.
        if (!widget->isVisibleTo(page))
            continue;
        if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            // Ours are listed as window commands; glyph-only buttons have no label to search.
            if (button->objectName() == QStringLiteral("saveInputButton") ||
                button->objectName() == QStringLiteral("loadInputButton"))
                continue;
            const QString label = plainLabel(button->text());
            // The callback may be kept longer than the button lives, so it holds a guarded pointer
            // and does nothing once the button is gone or disabled.
            QPointer<QAbstractButton> target = button;
            if (!label.isEmpty())
                visit(label, [target] {
                    if (target && target->isEnabled())
                        target->click();
                });
        }
        for (QAction *action : widget->actions()) {
            const QString label = plainLabel(action->text());
            QPointer<QAction> target = action;
            if (!label.isEmpty() && action->isVisible())
                visit(label, [target] {
                    if (target && target->isEnabled())
                        target->trigger();
                });
        }
    }
}

// Labels that are values rather than things to do: a clock, a count.
bool isActionLabel(const QString &label)
{
    // The first alternative rejects values such as "12:30" or "1,024", the second labels made up
    // of symbols alone. "Numbers (0–9)" passes, because a dash between digits is not in the set.
    static const QRegularExpression value(QStringLiteral("\\d[:.,]\\d|^\\W*$"));
    static const QStringList lineEndings{QStringLiteral("LF"), QStringLiteral("CRLF"), QStringLiteral("CR"),
                                         QStringLiteral("Mixed")};
    return label.size() > 2 && label.size() <= 40 && !lineEndings.contains(label) &&
           !value.match(label).hasMatch();
}

// Opens the tool, then presses the button once the page is up.
void pressOnPage(Shell &shell, Tool tool, const QString &label)
{
    // The order matters: in the narrow layout openTool() replaces the page, so currentPage() must
    // be asked afterwards. The zero timer waits for the next turn of the event loop, and with the
    // page as its context it is dropped if the page is deleted first.
    shell.openTool(tool);
    QPointer<QWidget> page = shell.currentPage();
    QTimer::singleShot(0, page, [page, label] {
        bool done = false;
        forEachPageControl(page, [&](const QString &each, const std::function<void()> &press) {
            // Several controls may carry the same label; the first in the walk is pressed and the
            // flag keeps the others untouched.
            if (!done && each == label) {
                done = true;
                press();
            }
        });
    });
}

// Presses a button of the window around the page, such as Save or Load.
void pressInShell(Shell &shell, const QString &objectName)
{
    // More than one button can have this object name, so the first that is visible and enabled is
    // taken. If there is none, the command does nothing.
    for (QAbstractButton *button : shell.findChildren<QAbstractButton *>(objectName)) {
        if (button->isVisible() && button->isEnabled()) {
            button->click();
            return;
        }
    }
}

} // namespace

QStringList buttonLabels(QWidget *page)
{
    QStringList labels;
    // Repeated labels are listed once, which fits pressOnPage(), where the first control with a
    // label wins.
    forEachPageControl(page, [&](const QString &label, const std::function<void()> &) {
        if (isActionLabel(label) && !labels.contains(label))
            labels.append(label);
    });
    return labels;
}

QList<PaletteCommand> commands(Shell &shell, AppSettings &settings, const WindowActions &window)
{
    QList<PaletteCommand> list;
    // The commands capture plain pointers to the shell and the settings, so the list must not be
    // run after either is destroyed.
    Shell *shellPtr = &shell;
    for (Tool tool : tools::all()) {
        list.append({QStringLiteral("tool:") + tools::name(tool), tools::title(tool),
                     tools::description(tool), tools::keywords(tool), tools::icon(tool),
                     [shellPtr, tool] { shellPtr->openTool(tool); }});
    }
    for (Tool tool : tools::all()) {
        // Pages already built show what they offer; the others what they are known to.
        QStringList labels = knownActions(tool);
        if (QWidget *page = shell.builtPage(tool)) {
            for (const QString &label : buttonLabels(page)) {
                // The known labels come first and keep their order; a label found on the page is
                // added only if it is new, since a duplicate would yield two commands with the
                // same id.
                if (!labels.contains(label))
                    labels.append(label);
            }
        }
        for (const QString &label : labels) {
            // The tool's name is part of the id, so "Copy" on two tools gives two distinct entries
            // in the recent list.
            list.append({QStringLiteral("action:") + tools::name(tool) + u':' + label,
                         tools::title(tool) + QStringLiteral(": ") + label, QString(), tools::keywords(tool),
                         tools::icon(tool),
                         [shellPtr, tool, label] { pressOnPage(*shellPtr, tool, label); }});
        }
    }
    AppSettings *settingsPtr = &settings;
    const auto add = [&](const char *id, const char *title, const char *detail, char16_t glyph,
                         std::function<void()> run) {
        // Titles are decoded as UTF-8 because some hold a "…"; the ids are plain ASCII.
        list.append({QString::fromLatin1(id),
                     QString::fromUtf8(title),
                     QString::fromUtf8(detail),
                     {},
                     QChar(glyph),
                     std::move(run)});
    };
    add("window:settings", "Settings", "Theme, font size, menu items", glyphs::settings, window.openSettings);
    // The current theme is read when the command runs, not when the list is built, so the same
    // entry can switch back and forth. The sidebar command works the same way.
    add("window:theme", "Toggle theme", "Switch between light and dark", themeGlyph, [settingsPtr] {
        settingsPtr->setThemeMode(ThemeNotifier::instance().isDark() ? ThemeMode::light : ThemeMode::dark);
    });
    add("window:load", "Load saved input…", "Open an input saved for this tool", loadGlyph,
        [shellPtr] { pressInShell(*shellPtr, QStringLiteral("loadInputButton")); });
    add("window:save", "Save input…", "Keep this tool's input under a name", saveGlyph,
        [shellPtr] { pressInShell(*shellPtr, QStringLiteral("saveInputButton")); });
    add("window:sidebar", "Toggle sidebar", "Collapse or expand the tool list", sidebarGlyph,
        [settingsPtr] { settingsPtr->setSidebarCollapsed(!settingsPtr->sidebarCollapsed()); });
    add("window:zoomIn", "Zoom in", "Larger text", zoomInGlyph, [settingsPtr] { settingsPtr->zoomIn(); });
    add("window:zoomOut", "Zoom out", "Smaller text", zoomOutGlyph,
        [settingsPtr] { settingsPtr->zoomOut(); });
    add("window:zoomReset", "Reset zoom", "Text at its usual size", zoomResetGlyph,
        [settingsPtr] { settingsPtr->resetZoom(); });
    return list;
}

} // namespace dexaro::palette
