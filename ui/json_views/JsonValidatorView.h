/*
 * Declares a page that joins a JSON editor, a live check and the widgets for its outcome.
 * rebuild() replaces the check when the option changes, and apply() draws whatever result the
 * check holds.
 */
#pragma once

#include "app/pages/ToolPage.h"

#include <QWidget>

class QLabel;

namespace dexaro {

class CheckLabel;
class InputPane;
class SmallSpinner;
class StatusBanner;
class TextController;
template <typename T> class LiveCompute;

// Checks JSON as it is typed and shows the verdict or the parse error.
class JsonValidatorView : public QWidget, public SavableInputs
{
    Q_OBJECT
public:
    explicit JsonValidatorView(QWidget *parent = nullptr);

    QMap<QString, SavableField> savableFields() override;

    InputPane *inputPane() const { return m_pane; }
    StatusBanner *banner() const { return m_banner; }
    QWidget *checkingRow() const { return m_checking; }
    LiveCompute<QString> *live() const { return m_live; }
    CheckLabel *commentsOption() const { return m_comments; }

private:
    void apply();
    void rebuild();

    // None of these pointers has an initialiser, so the constructor must set them all before
    // apply() first runs.
    TextController *m_input;
    CheckLabel *m_comments;
    InputPane *m_pane;
    LiveCompute<QString> *m_live;
    QWidget *m_checking;
    StatusBanner *m_banner;
};

} // namespace dexaro
