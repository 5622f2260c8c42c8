#pragma once

#include "core/generators/UuidTools.h"

#include <QWidget>

namespace dexaro {

class FilledButton;
class CheckLabel;
class CountStepper;
class OutputPane;
class Segmented;

// Random version-4 or time-ordered version-7 UUIDs, regenerated whenever an
// option changes. The count can be typed as well as stepped.
class UuidView : public QWidget
{
    Q_OBJECT
public:
    explicit UuidView(QWidget *parent = nullptr);

    Segmented *versionChoice() const { return m_version; }
    UuidVersion version() const;
    CountStepper *countStepper() const { return m_count; }
    CheckLabel *uppercaseCheck() const { return m_uppercase; }
    CheckLabel *hyphensCheck() const { return m_hyphens; }
    FilledButton *generateButton() const { return m_generate; }
    OutputPane *output() const { return m_output; }

public slots:
    void generate();

private:
    Segmented *m_version;
    CountStepper *m_count;
    CheckLabel *m_uppercase;
    CheckLabel *m_hyphens;
    FilledButton *m_generate;
    OutputPane *m_output;
};

} // namespace dexaro
