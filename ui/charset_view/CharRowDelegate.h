#pragma once

#include <QStyledItemDelegate>

#include <functional>

namespace dexaro {

// Paints one character row: glyph, code point, UTF-8 bytes and details.
class CharRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int rowHeight = 30;
    static constexpr int glyphWidth = 34;
    static constexpr int notationWidth = 78;
    static constexpr int bytesWidth = 96;

    // `isPicked` tells whether a row is the picked character of the current text.
    explicit CharRowDelegate(std::function<bool(int row)> isPicked, QObject *parent = nullptr);

    // "NAME · Kind label", the kind left out for plain ASCII.
    static QString details(const struct CharInfo &info);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    std::function<bool(int)> m_isPicked;
};

} // namespace dexaro
