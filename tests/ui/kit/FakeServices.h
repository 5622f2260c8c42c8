/*
 * Replaces file dialogs and the clipboard with preset answers and records of what was requested.
 * An unset answer acts as a cancelled dialog, and copies are appended so that tests can count
 * them.
 */
#pragma once

#include "ui/kit/files/PlatformServices.h"

#include <QStringList>

// Dialog answers and clipboard writes for tests; installs itself while alive.
class FakeServices : public dexaro::PlatformServices
{
public:
    FakeServices() { setInstance(this); }
    // Clears the instance instead of restoring an earlier one, so only one fake may live at a
    // time.
    ~FakeServices() override { setInstance(nullptr); }

    std::optional<QString> openAnswer;
    std::optional<QString> saveAnswer;
    QString lastFilter;
    QString lastProposedName;
    QString lastMimeType;
    QStringList clipboard;

    std::optional<QString> openFileName(QWidget *, const QString &filter) override
    {
        lastFilter = filter;
        return openAnswer;
    }
    std::optional<QString> saveFileName(QWidget *, const QString &proposedName,
                                        const QString &mimeType) override
    {
        lastProposedName = proposedName;
        lastMimeType = mimeType;
        return saveAnswer;
    }
    void setClipboardText(const QString &text) override { clipboard << text; }
};
