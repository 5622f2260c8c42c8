#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace dexaro {

// The platform's file dialogs and clipboard. Pages reach them only through
// the files functions and the copy button; tests install their own answers
// with setInstance().
class PlatformServices
{
public:
    virtual ~PlatformServices() = default;

    // The chosen path, or nothing when the user cancels. `filter` is a
    // QFileDialog name filter; empty means all files.
    virtual std::optional<QString> openFileName(QWidget *parent, const QString &filter) = 0;
    virtual std::optional<QString> saveFileName(QWidget *parent, const QString &proposedName,
                                                const QString &mimeType) = 0;
    virtual void setClipboardText(const QString &text) = 0;

    static PlatformServices &instance();
    // Replaces the services (not owned); nullptr restores the real ones.
    static void setInstance(PlatformServices *services);
};

} // namespace dexaro
