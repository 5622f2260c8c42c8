#pragma once

#include "app/pages/ToolPage.h"
#include "core/text_stats/TextStats.h"
#include "ui/kit/live/LiveCompute.h"

#include <QWidget>

namespace dexaro {

class InputPane;
class StatTiles;
class TextController;

// The word counter page: eight figures as tiles above the text, recomputed
// on every change.
class WordCounterView : public QWidget, public SavableInputs
{
    Q_OBJECT
public:
    static const QString sample;

    explicit WordCounterView(QWidget *parent = nullptr);

    QMap<QString, SavableField> savableFields() override;

    TextController *controller() const { return m_input; }
    StatTiles *tiles() const { return m_tiles; }
    InputPane *inputPane() const { return m_pane; }
    LiveCompute<text_stats::TextStats> *live() const { return m_live; }

private:
    void refresh();

    TextController *m_input;
    StatTiles *m_tiles;
    InputPane *m_pane;
    LiveCompute<text_stats::TextStats> *m_live;
};

} // namespace dexaro
