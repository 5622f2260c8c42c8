#pragma once

#include "ui/kit/files/PlatformServices.h"

// Answers the file dialogs for a test and records what the page asked for;
// installs itself while alive.
class TestServices : public dexaro::PlatformServices
{
public:
    TestServices() { setInstance(this); }
    ~TestServices() override { setInstance(nullptr); }

    std::optional<QString> openAnswer;
    std::optional<QString> saveAnswer;
    QString proposedName;
    QString mimeType;
    int saveDialogs = 0;

    std::optional<QString> openFileName(QWidget *, const QString &) override { return openAnswer; }
    std::optional<QString> saveFileName(QWidget *, const QString &name, const QString &type) override
    {
        ++saveDialogs;
        proposedName = name;
        mimeType = type;
        return saveAnswer;
    }
    void setClipboardText(const QString &) override {}
};
