#pragma once

#include <QList>
#include <QObject>
#include <QString>

namespace dexaro {

struct HighlightRange
{
    qsizetype start = 0;
    qsizetype end = 0;
    bool operator==(const HighlightRange &) const = default;
};

// Match highlights for an editor (e.g. regex matches). The ranges are kept
// with the text they were computed for and are drawn only while the editor
// still shows exactly that text.
class HighlightController : public QObject
{
    Q_OBJECT
public:
    explicit HighlightController(QObject *parent = nullptr);

    void setHighlights(const QList<HighlightRange> &ranges, const QString &text);
    void clear() { setHighlights({}, QString()); }

    const QList<HighlightRange> &ranges() const { return m_ranges; }
    const QString &text() const { return m_text; }
    // The ranges that are drawn: in order, inside the text, none starting
    // before the end of an earlier one.
    const QList<HighlightRange> &drawable() const { return m_drawable; }
    // Increases with every setHighlights().
    int generation() const { return m_generation; }

signals:
    void changed();

private:
    QList<HighlightRange> m_ranges;
    QList<HighlightRange> m_drawable;
    QString m_text;
    int m_generation = 0;
};

} // namespace dexaro
