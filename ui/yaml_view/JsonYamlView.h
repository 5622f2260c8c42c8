#pragma once

#include "app/pages/ToolPage.h"
#include "core/yaml/YamlTools.h"

#include <QWidget>

namespace dexaro {

class CheckLabel;
class InputPane;
class OutputPane;
class Segmented;
class StatusBanner;
class TextController;
template <typename T> class LiveCompute;

// Converts JSON to YAML or YAML to JSON as the user types; what JSON cannot
// hold exactly is listed as warnings under the result.
class JsonYamlView : public QWidget, public SavableInputs
{
    Q_OBJECT
public:
    enum class Direction { jsonToYaml, yamlToJson };

    explicit JsonYamlView(QWidget *parent = nullptr);

    QMap<QString, SavableField> savableFields() override;

    static QString yamlSample();
    static QString directionName(Direction direction);

    Direction direction() const { return m_direction; }
    void setDirection(Direction direction);

    TextController *input() const { return m_input; }
    Segmented *directionChoice() const { return m_directionChoice; }
    Segmented *indentChoice() const { return m_indentChoice; }
    CheckLabel *documentsCheck() const { return m_documents; }
    InputPane *inputPane() const { return m_inputPane; }
    OutputPane *outputPane() const { return m_outputPane; }
    LiveCompute<YamlConversion> *live() const { return m_live; }
    StatusBanner *banner() const { return m_banner; }
    StatusBanner *warnings() const { return m_warnings; }

private:
    void rebuild();
    void applyTokenizer();
    void apply();

    TextController *m_input;
    Direction m_direction = Direction::jsonToYaml;
    int m_colouring = -1; // 0 none, 1 JSON, 2 YAML
    int m_jsonIndent = 0; // index into the JSON indent labels
    int m_yamlIndent = 0;
    Segmented *m_directionChoice;
    Segmented *m_indentChoice;
    CheckLabel *m_documents;
    InputPane *m_inputPane;
    OutputPane *m_outputPane;
    LiveCompute<YamlConversion> *m_live;
    QWidget *m_messages;
    StatusBanner *m_banner;
    StatusBanner *m_warnings;
};

} // namespace dexaro
