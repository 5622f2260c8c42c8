#pragma once

#include "ui/kit/editor/TextController.h"

#include <QWidget>

#include <optional>

namespace dexaro {

// The one-line status under an editor: caret position, selection size and
// the counts of lines, characters and UTF-8 bytes.
class TextStatusLine : public QWidget
{
    Q_OBJECT
public:
    explicit TextStatusLine(QWidget *parent = nullptr);

    // Follows the controller's text and selection.
    void setController(TextController *controller, bool withSelection = true);
    // Shows a fixed text (no controller).
    void setContent(const QString &text, std::optional<TextSelection> selection = std::nullopt);

    QString summary() const { return m_summary; }

    // "Ln 1, Col 3  ·  1 line  ·  2 chars  ·  6 bytes"
    static QString describe(const QString &text, std::optional<TextSelection> selection);
    // 1234567 -> "1,234,567"
    static QString grouped(qint64 n);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();

    TextController *m_controller = nullptr;
    bool m_withSelection = true;
    QMetaObject::Connection m_textConnection;
    QMetaObject::Connection m_selectionConnection;
    QString m_summary;
};

} // namespace dexaro
