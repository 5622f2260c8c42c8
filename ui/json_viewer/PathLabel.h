#pragma once

#include <QLabel>

namespace dexaro {

// A JSON path on at most two lines. Paths rarely hold spaces, so lines break
// anywhere; when two lines are not enough, the second one keeps the end of the
// path (the part that names the node) and starts with "…". The full path is
// the tooltip.
class PathLabel : public QLabel
{
    Q_OBJECT
public:
    explicit PathLabel(QWidget *parent = nullptr);

    void setPath(const QString &path);
    const QString &path() const { return m_path; }

    // The text shown for `path` in `width` pixels with `metrics`.
    static QString twoLines(const QString &path, const QFontMetrics &metrics, int width);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void relayout();

    QString m_path;
};

} // namespace dexaro
