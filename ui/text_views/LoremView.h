#pragma once

#include "core/text_tools/LoremIpsum.h"

#include <QWidget>

namespace dexaro {

class CheckLabel;
class CountStepper;
class FilledButton;
class OutputPane;
class Segmented;

// The placeholder text page: unit, count and opening options above the
// generated text. Any change generates a new text at once.
class LoremView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int maximumCount = 500;

    explicit LoremView(QWidget *parent = nullptr);

    QString output() const;
    Segmented *unitChoice() const { return m_unitChoice; }
    CountStepper *countStepper() const { return m_count; }
    CheckLabel *loremBox() const { return m_lorem; }
    FilledButton *generateButton() const { return m_generate; }
    OutputPane *outputPane() const { return m_output; }

private:
    void generate();

    LoremUnit m_unit = LoremUnit::paragraphs;
    bool m_startWithLorem = true;
    Segmented *m_unitChoice;
    CountStepper *m_count;
    CheckLabel *m_lorem;
    FilledButton *m_generate;
    OutputPane *m_output;
};

} // namespace dexaro
