#pragma once

#include <QWidget>

namespace dexaro {

class FilledButton;
class CheckLabel;
class CountStepper;
class OutputPane;

// Random version-4 UUIDs, regenerated whenever an option changes.
class UuidView : public QWidget
{
    Q_OBJECT
public:
    explicit UuidView(QWidget *parent = nullptr);

    CountStepper *countStepper() const { return m_count; }
    CheckLabel *uppercaseCheck() const { return m_uppercase; }
    CheckLabel *hyphensCheck() const { return m_hyphens; }
    FilledButton *generateButton() const { return m_generate; }
    OutputPane *output() const { return m_output; }

public slots:
    void generate();

private:
    CountStepper *m_count;
    CheckLabel *m_uppercase;
    CheckLabel *m_hyphens;
    FilledButton *m_generate;
    OutputPane *m_output;
};

} // namespace dexaro
