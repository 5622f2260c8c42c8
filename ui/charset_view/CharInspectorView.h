#pragma once

#include "app/pages/ToolPage.h"
#include "core/charset_tools/CharsetTools.h"
#include "ui/charset_view/CharFilter.h"
#include "ui/kit/live/LiveCompute.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace dexaro {

class CharacterList;
class InputPane;
class KitButton;
class Segmented;
class StatusBanner;
class TextController;

// Lists every character of a text with its code point, UTF-8 bytes, name
// and kind, singling out what is invisible or unusual. Can also guess the
// encoding of a file and inspect its decoded text.
class CharInspectorView : public QWidget, public SavableInputs
{
    Q_OBJECT
public:
    struct Inspection
    {
        QList<CharInfo> chars;
        CharSummary summary;
    };

    explicit CharInspectorView(QWidget *parent = nullptr);

    QMap<QString, SavableField> savableFields() override;

    static QString sampleText();

    void setFilter(CharFilter filter);
    CharFilter filter() const { return m_filter; }
    // Selects the character in the input field and focuses it.
    void pick(const CharInfo &info);
    std::optional<qint32> pickedOffset() const;

    TextController *input() const { return m_input; }
    InputPane *inputPane() const { return m_inputPane; }
    CharacterList *characterList() const { return m_list; }
    StatusBanner *fileBanner() const { return m_fileBanner; }
    KitButton *checkFileButton() const { return m_checkFile; }
    Segmented *filterChoice() const { return m_filterChoice; }
    LiveCompute<Inspection> *live() const { return m_live; }

public slots:
    void checkFile();
    // Checks the encoding of the file at `path` as checkFile does after its dialog.
    void openPath(const QString &path);

private:
    void showResult();
    void showFileCheck();
    void startCheck(const QString &name, std::function<QByteArray()> read);
    void applyGuess(const QString &fileName, const EncodingGuess &guess);

    TextController *m_input;
    InputPane *m_inputPane;
    CharacterList *m_list;
    StatusBanner *m_fileBanner;
    KitButton *m_checkFile;
    Segmented *m_filterChoice;
    LiveCompute<Inspection> *m_live;
    CharFilter m_filter = CharFilter::all;
    std::optional<qint32> m_pickedOffset;
    QString m_pickedText;
    std::optional<QPair<QString, EncodingGuess>> m_fileCheck;
    int m_fileGeneration = 0;
};

} // namespace dexaro
