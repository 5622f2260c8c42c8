/*
 * Declares the page that shows one integer in many bases at once. Its option members feed
 * optionsChanged(), which sets up the live conversion, and showResult() writes the outcome to the
 * two lists of rows.
 */
#pragma once

#include "app/pages/ToolPage.h"
#include "core/number_base/NumberBase.h"
#include "ui/kit/live/LiveCompute.h"

#include <QWidget>

namespace dexaro {

class CheckLabel;
class Dropdown;
class InputPane;
class SmallSpinner;
class StatusBanner;
class TextController;
class ValueRow;

// An integer of any size in binary, octal, decimal, hexadecimal and a base
// of the user's choice, with its two's-complement patterns in 8 to 64 bits.
class NumberBaseView : public QWidget, public SavableInputs
{
    Q_OBJECT
public:
    explicit NumberBaseView(QWidget *parent = nullptr);

    QMap<QString, SavableField> savableFields() override;

    TextController *input() const { return m_input; }
    InputPane *inputPane() const { return m_inputPane; }
    Dropdown *fromChoice() const { return m_from; }
    Dropdown *toChoice() const { return m_to; }
    CheckLabel *groupCheck() const { return m_groupCheck; }
    StatusBanner *errorBanner() const { return m_error; }
    const QList<ValueRow *> &baseRows() const { return m_baseRows; }
    const QList<ValueRow *> &widthRows() const { return m_widthRows; }
    LiveCompute<BaseConversion> *live() const { return m_live; }

    static QList<int> bases(); // 2 to 36
    static QString sampleFor(int base);

private:
    // Needs the rows, the input pane and m_live, so the constructor calls it at its very end.
    void optionsChanged();
    void showResult();

    TextController *m_input;
    InputPane *m_inputPane;
    Dropdown *m_from;
    Dropdown *m_to;
    CheckLabel *m_groupCheck;
    StatusBanner *m_error;
    SmallSpinner *m_spinner;
    // Five rows: bases 2, 8, 10 and 16, then the chosen base, whose label changes with m_toBase.
    QList<ValueRow *> m_baseRows;
    // One row per two's-complement width, in the same order as the widths of a conversion.
    QList<ValueRow *> m_widthRows;
    LiveCompute<BaseConversion> *m_live;
    // The base in which the input is read; m_toBase affects just the last base row.
    int m_fromBase = 10;
    int m_toBase = 36;
    bool m_group = false;
};

} // namespace dexaro
