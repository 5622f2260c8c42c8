#pragma once

#include "ui/kit/components/KitButton.h"

#include <QTimer>

#include <functional>
#include <optional>

namespace dexaro {

// Copies a text to the clipboard and says "Copied" (with a check) for
// 1200 ms; a second press restarts that time.
class CopyButton : public KitButton
{
    Q_OBJECT
public:
    static constexpr int feedbackMs = 1200;
    using TextSource = std::function<std::optional<QString>()>;

    explicit CopyButton(const QString &label = QStringLiteral("Copy"), QWidget *parent = nullptr);

    void setCopyText(const QString &text);
    QString copyText() const { return m_text; }
    // Asked at the moment of copying; when it gives nothing the text is used.
    void setTextSource(TextSource source);
    void setIconOnly(bool iconOnly);

    bool isCopied() const { return m_copied; }

public slots:
    void copy();

private:
    void refresh();

    QString m_text;
    QString m_baseLabel;
    TextSource m_source;
    QTimer m_timer;
    bool m_copied = false;
};

} // namespace dexaro
