/*
 * Declares the page that joins live text compression with the panel for whole files. The three
 * option members at the end hold the current choices; the controls change them, and
 * optionsChanged() carries them to the computation and the panel.
 */
#pragma once

#include "app/pages/ToolPage.h"
#include "core/compression/CompressionStreams.h"
#include "ui/kit/live/LiveCompute.h"

#include <QWidget>

namespace dexaro {

class Dropdown;
class GzipFilePanel;
class Hint;
class InputPane;
class OutputPane;
class Segmented;
class StatusBanner;
class TextController;

// Text to gzip, zlib or raw deflate as Base64 and back, and whole files
// compressed or decompressed to files.
class GzipView : public QWidget, public SavableInputs
{
    Q_OBJECT
public:
    explicit GzipView(QWidget *parent = nullptr);

    QMap<QString, SavableField> savableFields() override;

    TextController *input() const { return m_input; }
    InputPane *inputPane() const { return m_inputPane; }
    OutputPane *outputPane() const { return m_outputPane; }
    Segmented *directionChoice() const { return m_direction; }
    Dropdown *formatChoice() const { return m_format; }
    Dropdown *levelChoice() const { return m_level; }
    Hint *sizesHint() const { return m_sizes; }
    StatusBanner *errorBanner() const { return m_error; }
    GzipFilePanel *filePanel() const { return m_files; }
    LiveCompute<CompressedText> *live() const { return m_live; }

    static QString sampleText();

private:
    // Call after changing any of the three options, and only once the constructor has created the
    // widgets and m_live, because it uses them unchecked.
    void optionsChanged();
    void showResult();

    // The pointers have no initial value and are set in the constructor; the widgets belong to the
    // Qt parent tree.
    TextController *m_input;
    InputPane *m_inputPane;
    OutputPane *m_outputPane;
    Segmented *m_direction;
    Dropdown *m_format;
    Hint *m_levelLabel;
    Dropdown *m_level;
    Hint *m_sizes;
    StatusBanner *m_error;
    GzipFilePanel *m_files;
    LiveCompute<CompressedText> *m_live;
    // These defaults are also the controls' first selections, since the constructor passes them
    // in.
    bool m_compress = true;
    CompressionFormat m_formatValue = CompressionFormat::gzip;
    int m_levelValue = 6;
};

} // namespace dexaro
