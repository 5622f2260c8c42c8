// dexaro-shot: renders the real main window with a chosen tool, size and
// theme into a PNG. It runs on the offscreen platform unless QT_QPA_PLATFORM
// says otherwise, and keeps its preferences in a temporary directory, so a
// user's own settings and saved inputs are never read or touched.

#include "app/fields/ToolFields.h"
#include "app/main/DexaroApp.h"
#include "app/main/Startup.h"
#include "app/menu/MenuSettings.h"
#include "app/prefs/PreferencesStore.h"
#include "app/saved_inputs/SavedInputs.h"
#include "app/settings/AppSettings.h"
#include "app/shell/Shell.h"
#include "app/tools/Tool.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QEventLoop>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

using namespace dexaro;

namespace {

// Returns the exit code 1, so that main can report and leave in one statement.
int fail(const QString &message)
{
    std::fprintf(stderr, "dexaro-shot: %s\n", qPrintable(message));
    return 1;
}

// Stores one --setting: the value is read as JSON when it parses (numbers,
// true/false, lists of strings) and kept as text otherwise. A key without a
// dot is an app setting: fontSize means settings.fontSize.
QString applySetting(PreferencesStore &prefs, const QString &assignment)
{
    // Splits at the first equals sign, so the value may contain more of them. A missing sign gives
    // -1 and an empty key gives 0, and both are refused.
    const qsizetype equals = assignment.indexOf(u'=');
    if (equals <= 0)
        return QStringLiteral("--setting needs key=value, got “%1”.").arg(assignment);
    QString key = assignment.left(equals).trimmed();
    const QString text = assignment.mid(equals + 1);
    if (!key.contains(u'.'))
        key.prepend(QStringLiteral("settings."));

    // A JSON document must have an array or object at the top, so the text is wrapped in brackets:
    // 16 is parsed as [16] and the number is taken back out. The text 1,2 gives two elements and
    // dark does not parse, so both end up as plain text.
    const QJsonDocument wrapped = QJsonDocument::fromJson(QStringLiteral("[%1]").arg(text).toUtf8());
    const QJsonValue value =
        wrapped.isArray() && wrapped.array().size() == 1 ? wrapped.array().at(0) : QJsonValue();
    QFuture<void> write;
    if (value.isDouble()) {
        write = prefs.setDouble(key, value.toDouble());
    } else if (value.isBool()) {
        write = prefs.setBool(key, value.toBool());
    } else if (value.isArray()) {
        QStringList list;
        for (const QJsonValue &item : value.toArray()) {
            // The whole list is checked before it is written, so a list with one bad item stores
            // nothing.
            if (!item.isString())
                return QStringLiteral("--setting %1: a list may hold strings only.").arg(key);
            list.append(item.toString());
        }
        write = prefs.setStringList(key, list);
    } else if (value.isString()) {
        // Quotes in the value force a string: "16" with its quotes is stored as text, while a bare
        // 16 becomes a number.
        write = prefs.setString(key, value.toString());
    } else {
        // Also takes JSON null, objects and an empty value, each stored as it was typed.
        write = prefs.setString(key, text);
    }
    // Waiting here keeps repeated settings in command-line order and has each one finished before
    // the models are loaded. The empty string returned next means success.
    write.waitForFinished();
    return QString();
}

} // namespace

int main(int argc, char *argv[])
{
    // Qt picks its platform plug-in while QApplication is being constructed, so the variable has
    // to be set before that.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The directory is deleted when this object goes out of scope. Being declared first in main,
    // it outlives the application, the store and the window.
    QTemporaryDir home;
    if (!home.isValid())
        return fail(QStringLiteral("cannot create a temporary directory."));
    // On Linux, Qt derives its standard paths from these variables, so they are set before the
    // preferences path is looked up.
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home.filePath(QStringLiteral("cache"))));

    QApplication application(argc, argv);
    // Qt builds its per-application paths from these names, so they too come before the store is
    // opened.
    QApplication::setApplicationName(QStringLiteral("Dexaro"));
    QApplication::setOrganizationName(QStringLiteral("Dexaro"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Saves a screenshot of the Dexaro window."));
    parser.addHelpOption();
    const QCommandLineOption toolOption(
        QStringLiteral("tool"), QStringLiteral("Tool to show, e.g. jsonFormatter."), QStringLiteral("NAME"));
    const QCommandLineOption sizeOption(QStringLiteral("size"),
                                        QStringLiteral("Window size (default 1280x800)."),
                                        QStringLiteral("WxH"), QStringLiteral("1280x800"));
    const QCommandLineOption themeOption(QStringLiteral("theme"),
                                         QStringLiteral("light or dark (default light)."),
                                         QStringLiteral("THEME"), QStringLiteral("light"));
    const QCommandLineOption waitOption(QStringLiteral("wait"),
                                        QStringLiteral("Milliseconds to let the page settle (default 300)."),
                                        QStringLiteral("MS"), QStringLiteral("300"));
    const QCommandLineOption settingOption(
        QStringLiteral("setting"),
        QStringLiteral("Preference before start, repeatable: fontSize=16, sidebarCollapsed=true, "
                       "menu.hidden='[\"jsonViewer\"]'. Keys without a dot get \"settings.\"."),
        QStringLiteral("key=value"));
    const QCommandLineOption fieldOption(
        QStringLiteral("field"),
        QStringLiteral("Text of one of the tool's fields, repeatable: input=@data.json reads a file, "
                       "input=text takes the text as given."),
        QStringLiteral("key=value"));
    const QCommandLineOption typeOption(
        QStringLiteral("type"),
        QStringLiteral("After the page settled, the text of the line field with this object name, "
                       "repeatable: treeQuery='$..id'; the page settles again before the shot."),
        QStringLiteral("name=text"));
    const QCommandLineOption outputOption({QStringLiteral("o"), QStringLiteral("output")},
                                          QStringLiteral("PNG file to write."), QStringLiteral("FILE"));
    parser.addOptions({toolOption, sizeOption, themeOption, waitOption, settingOption, fieldOption,
                       typeOption, outputOption});
    // Exits the program by itself after --help or on an unknown option, so the code below sees
    // only options that parsed.
    parser.process(application);

    if (!parser.isSet(outputOption))
        return fail(QStringLiteral("give the output file with -o FILE."));
    // Stays empty without --tool; the window then keeps the page it opens with, and --field is
    // refused.
    std::optional<Tool> tool;
    if (parser.isSet(toolOption)) {
        tool = tools::byName(parser.value(toolOption));
        if (!tool) {
            QStringList names;
            for (Tool t : tools::all())
                names.append(tools::name(t));
            return fail(QStringLiteral("unknown tool “%1”; tools: %2.")
                            .arg(parser.value(toolOption), names.join(QStringLiteral(", "))));
        }
    }
    // Each side takes two to five digits, so 1280x800 passes while 9x9 and 1280X800 do not. The
    // match also ensures that the later toInt calls get plain digits.
    static const QRegularExpression sizePattern(QStringLiteral("^(\\d{2,5})x(\\d{2,5})$"));
    const QRegularExpressionMatch size = sizePattern.match(parser.value(sizeOption));
    if (!size.hasMatch())
        return fail(QStringLiteral("--size must look like 1280x800."));
    const QString theme = parser.value(themeOption);
    if (theme != QStringLiteral("light") && theme != QStringLiteral("dark"))
        return fail(QStringLiteral("--theme must be light or dark."));
    bool waitOk = false;
    const int waitMs = parser.value(waitOption).toInt(&waitOk);
    // Zero is accepted: the settling loop then ends as soon as its timer fires.
    if (!waitOk || waitMs < 0)
        return fail(QStringLiteral("--wait must be a number of milliseconds."));

    PreferencesStore prefs(PreferencesStore::defaultFilePath());
    // The theme is written before the --setting values, so --setting theme=dark, which becomes
    // settings.theme, overrides --theme.
    prefs.setString(QStringLiteral("settings.theme"), theme).waitForFinished();
    for (const QString &setting : parser.values(settingOption)) {
        const QString error = applySetting(prefs, setting);
        if (!error.isEmpty())
            return fail(error);
    }

    // Loaded only after all preferences are written, because the models take their values from the
    // store. The window gets bare pointers into models, which is declared first and so is
    // destroyed after the window.
    LoadedModels models = loadModels(&prefs);
    DexaroApp window(models.settings.get(), models.menu.get(), models.saved.get());
    window.resize(size.captured(1).toInt(), size.captured(2).toInt());
    window.show();
    // Delivers the events pending from resize and show before the shell is asked whether it is
    // narrow.
    QCoreApplication::processEvents();
    if (tool) {
        if (window.shell()->isNarrow())
            window.shell()->openNarrow(*tool);
        else
            window.shell()->select(*tool);
    }

    FieldMap fields;
    for (const QString &assignment : parser.values(fieldOption)) {
        const qsizetype equals = assignment.indexOf(u'=');
        // Checking the tool for each assignment means that a filled map implies a tool, which the
        // dereference in fieldsFor(*tool) relies on.
        if (equals <= 0 || !tool)
            return fail(QStringLiteral("--field needs --tool and key=value, got “%1”.").arg(assignment));
        QString text = assignment.mid(equals + 1);
        // A leading @ always means a file, read whole and decoded as UTF-8: input=@data.json puts
        // the contents of data.json into input.
        if (text.startsWith(u'@')) {
            QFile file(text.mid(1));
            if (!file.open(QIODevice::ReadOnly))
                return fail(QStringLiteral("cannot read %1.").arg(file.fileName()));
            text = QString::fromUtf8(file.readAll());
        }
        fields.insert(assignment.left(equals), text);
    }
    if (!fields.isEmpty()) {
        // Gives the page just selected a chance to handle its pending events before its fields are
        // filled, all in one call.
        QCoreApplication::processEvents();
        window.shell()->fieldsFor(*tool)->restore(fields);
    }

    // Runs the event loop for waitMs instead of sleeping, so timers, repaints and queued signals
    // keep working while the page settles.
    QEventLoop settle;
    QTimer::singleShot(waitMs, &settle, &QEventLoop::quit);
    settle.exec();
    if (parser.isSet(typeOption)) {
        for (const QString &assignment : parser.values(typeOption)) {
            const qsizetype equals = assignment.indexOf(u'=');
            auto *field = window.findChild<QLineEdit *>(assignment.left(equals));
            // Both conditions are tested before the field is used. The name must equal the object
            // name of a QLineEdit in the window; other widget types are not found.
            if (equals <= 0 || !field)
                return fail(QStringLiteral("--type names no line field: “%1”.").arg(assignment));
            field->setFocus();
            field->setText(assignment.mid(equals + 1));
        }
        // All typed texts go in first and share this one second wait, which reuses the same loop
        // object.
        QTimer::singleShot(waitMs, &settle, &QEventLoop::quit);
        settle.exec();
    }

    const QString output = parser.value(outputOption);
    // The format is fixed to PNG, whatever extension the output name has.
    if (!window.grab().toImage().save(output, "PNG"))
        return fail(QStringLiteral("cannot write %1.").arg(output));
    // Lets outstanding preference writes finish while the temporary directory still exists.
    prefs.waitForWrites();
    return 0;
}
