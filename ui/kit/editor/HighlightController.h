#pragma once

#include <QList>
#include <QObject>
#include <QString>

namespace dexaro {

struct HighlightRange
{
    qsizetype start = 0;
    qsizetype end = 0;
    // 0: a match, drawn in the match colour; n > 0: a part of a match (a
    // regex capture group) in the palette's n-th group tint, over the match.
    int tint = 0;
    bool operator==(const HighlightRange &) const = default;
};

// Match highlights for an editor (e.g. regex matches). The ranges are kept
// with the text they were computed for and are drawn only while the editor
// still shows exactly that text. Tinted ranges may nest and overlap: where
// they do, the shortest one shows (an inner group over its outer group).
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
    // The tinted ranges as drawn: cut where they overlap so that each piece
    // carries the tint that shows there; in order, none overlapping, none empty.
    const QList<HighlightRange> &drawableTints() const { return m_drawableTints; }
    // Increases with every setHighlights().
    int generation() const { return m_generation; }

signals:
    void changed();

private:
    QList<HighlightRange> m_ranges;
    QList<HighlightRange> m_drawable;
    QList<HighlightRange> m_drawableTints;
    QString m_text;
    int m_generation = 0;
};

} // namespace dexaro
