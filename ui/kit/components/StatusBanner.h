#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;

namespace dexaro {

class CodeField;

// A rounded message box tinted red for errors, amber for warnings and
// green otherwise, with an icon and selectable text.
class StatusBanner : public QWidget
{
    Q_OBJECT
public:
    explicit StatusBanner(const QString &message = {}, bool isError = true, QWidget *parent = nullptr);

    void setMessage(const QString &message, bool isError = true);
    // Something the user should know while the result still stands.
    void setWarning(const QString &message);
    bool isWarning() const { return m_isWarning; }
    QString message() const;
    bool isError() const { return m_isError; }

    // An error that names a line and column ("... at line 3, column 7")
    // then moves the caret of `field` there when clicked.
    void setErrorTarget(CodeField *field);
    bool pointsIntoText() const;
    // Moves the target's caret to the error; false when there is no position.
    bool showErrorInText();

    // As high as its wrapped message needs at its current width, no higher.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void restyle();
    QColor tone() const;

    QPointer<CodeField> m_target;

    QLabel *m_icon;
    QLabel *m_text;
    bool m_isError = true;
    bool m_isWarning = false;
};

} // namespace dexaro
