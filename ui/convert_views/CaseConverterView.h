#pragma once

#include "app/pages/ToolPage.h"
#include "ui/kit/live/LiveCompute.h"

#include <QStringList>
#include <QWidget>

namespace dexaro {

class InputPane;
class Pane;
class SmallSpinner;
class TextController;
class ValueRow;

// One input shown in every case at once, each with its own copy button.
class CaseConverterView : public QWidget, public SavableInputs
{
    Q_OBJECT
public:
    // A row shows at most this much of its text; Copy takes all of it.
    static constexpr qsizetype previewLength = 600;
    static constexpr int previewLines = 8;

    explicit CaseConverterView(QWidget *parent = nullptr);

    QMap<QString, SavableField> savableFields() override;

    TextController *input() const { return m_input; }
    InputPane *inputPane() const { return m_inputPane; }
    const QList<ValueRow *> &rows() const { return m_rows; }
    LiveCompute<QStringList> *live() const { return m_live; }

    static QString sampleText();
    static QString preview(const QString &text);

private:
    void showCases();

    TextController *m_input;
    InputPane *m_inputPane;
    Pane *m_casesPane;
    SmallSpinner *m_spinner;
    QList<ValueRow *> m_rows;
    LiveCompute<QStringList> *m_live;
};

} // namespace dexaro
