#pragma once

#include "ui/kit/components/Pane.h"
#include "ui/kit/editor/Tokens.h"

#include <optional>

namespace dexaro {

class CopyButton;
class KitButton;
class OutputText;
class SmallSpinner;
class TextStatusLine;

// Where "Save to file" proposes to write: a file name without extension
// and the extension without a dot.
struct SaveTarget
{
    QString name;
    QString extension;
};

// The output side of a tool page: the read-only result with a spinner
// while busy, "Save to file" when a target is given, "Copy" and a status line.
class OutputPane : public Pane
{
    Q_OBJECT
public:
    explicit OutputPane(const QString &title, QWidget *parent = nullptr);

    void setText(const QString &text);
    const QString &text() const { return m_text; }
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    void setSaveTarget(std::optional<SaveTarget> target);
    void setTokenizer(Tokenizer tokenizer);

    OutputText *output() const { return m_output; }
    CopyButton *copyButton() const { return m_copy; }
    KitButton *saveButton() const { return m_save; }
    SmallSpinner *spinner() const { return m_spinner; }

public slots:
    void save();

private:
    void refresh();

    QString m_text;
    bool m_busy = false;
    std::optional<SaveTarget> m_target;
    OutputText *m_output;
    SmallSpinner *m_spinner;
    KitButton *m_save;
    CopyButton *m_copy;
    TextStatusLine *m_status;
};

} // namespace dexaro
