#pragma once

#include "app/pages/ToolPage.h"
#include "core/hash_tools/HashTools.h"
#include "ui/kit/live/LiveCompute.h"

#include <QWidget>

namespace dexaro {

class InputPane;
class TextController;
class ValueRow;

// MD5, SHA-1, SHA-256 and SHA-512 of a text, updated as it is typed.
class HashView : public QWidget, public SavableInputs
{
    Q_OBJECT
public:
    explicit HashView(QWidget *parent = nullptr);

    QMap<QString, SavableField> savableFields() override;

    TextController *input() const { return m_input; }
    InputPane *inputPane() const { return m_pane; }
    const QList<ValueRow *> &rows() const { return m_rows; }
    LiveCompute<QList<NamedDigest>> *live() const { return m_live; }

private:
    void showDigests();

    TextController *m_input;
    InputPane *m_pane;
    QList<ValueRow *> m_rows;
    LiveCompute<QList<NamedDigest>> *m_live;
};

} // namespace dexaro
