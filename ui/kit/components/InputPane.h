#pragma once

#include "ui/kit/components/Pane.h"

class QWidget;

namespace dexaro {

class CodeField;
class Hint;
class KitButton;
class TextController;
class TextStatusLine;

// The input side of a tool page: an editor on the page's TextController
// with "Open file", "Sample" and "Clear" in the header and a status line
// below. A text of 400000 code units or more is shown read-only, with a
// hint above it, until the user chooses "Edit anyway"; it is the same
// editor either way, so switching costs nothing at any size.
class InputPane : public Pane
{
    Q_OBJECT
public:
    static constexpr qsizetype largeInput = 400000;

    InputPane(const QString &title, TextController *controller, const QString &sample = {},
              QWidget *parent = nullptr);

    TextController *controller() const { return m_controller; }
    void setSample(const QString &sample) { m_sample = sample; }

    CodeField *editor() const { return m_editor; }
    // Whether the text is shown read-only for its size.
    bool showsViewer() const { return m_readOnlyLarge; }
    bool editAnyway() const { return m_editAnyway; }

    KitButton *openButton() const { return m_open; }
    KitButton *sampleButton() const { return m_sampleButton; }
    KitButton *clearButton() const { return m_clear; }
    KitButton *editAnywayButton() const { return m_editAnywayButton; }
    Hint *largeHint() const { return m_largeHint; }

public slots:
    // Asks for a file, then reads it on a worker; the text replaces the
    // input when it is in (fileOpened() follows).
    void openFile();
    // Reads the file at `path` on a worker, as openFile does after its dialog.
    void openPath(const QString &path);

signals:
    void fileOpened();

private:
    void refresh();
    void setEditAnyway(bool on);

    TextController *m_controller;
    QString m_sample;
    bool m_editAnyway = false;
    bool m_readOnlyLarge = false;
    quint64 m_openGeneration = 0;
    CodeField *m_editor;
    Hint *m_largeHint;
    QWidget *m_largeRow;
    KitButton *m_open;
    KitButton *m_sampleButton;
    KitButton *m_clear;
    KitButton *m_editAnywayButton;
    TextStatusLine *m_status;
};

} // namespace dexaro
