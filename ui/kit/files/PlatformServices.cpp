/*
 * Backs the PlatformServices interface with Qt's own dialogs and clipboard and hands out whichever
 * implementation is in force. instance() looks at the replacement slot on each call, so a swap by
 * setInstance() takes effect at the next call. A reference obtained earlier keeps pointing at the
 * old object.
 */
#include "ui/kit/files/PlatformServices.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QMimeDatabase>
#include <QStandardPaths>

namespace dexaro {
namespace {

class QtPlatformServices final : public PlatformServices
{
public:
    std::optional<QString> openFileName(QWidget *parent, const QString &filter) override
    {
        const QString path = QFileDialog::getOpenFileName(parent, QString(), startDirectory(), filter);
        return path.isEmpty() ? std::nullopt : std::optional(path);
    }

    std::optional<QString> saveFileName(QWidget *parent, const QString &proposedName,
                                        const QString &mimeType) override
    {
        QString filter;
        const QMimeType type = QMimeDatabase().mimeTypeForName(mimeType);
        // An unknown MIME type leaves the filter empty, so the dialog then lists all files.
        if (type.isValid())
            filter = type.filterString();
        const QString proposed = startDirectory() + u'/' + proposedName;
        const QString path = QFileDialog::getSaveFileName(parent, QString(), proposed, filter);
        return path.isEmpty() ? std::nullopt : std::optional(path);
    }

    void setClipboardText(const QString &text) override { QApplication::clipboard()->setText(text); }

private:
    static QString startDirectory()
    {
        return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    }
};

PlatformServices *&current()
{
    // Returned by reference so that setInstance() can assign through it; null means no replacement
    // is installed.
    static PlatformServices *services = nullptr;
    return services;
}

} // namespace

PlatformServices &PlatformServices::instance()
{
    static QtPlatformServices real;
    return current() ? *current() : real;
}

void PlatformServices::setInstance(PlatformServices *services)
{
    current() = services;
}

} // namespace dexaro
