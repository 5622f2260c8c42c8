/*
 * Paints a character row from left to right in columns of fixed width, with the description taking
 * the room that is left. What it draws comes from the CharInfo the model returns under InfoRole,
 * and nothing is kept from one row to the next. Whether a row is picked is asked of a callback
 * during painting, so a new pick needs a repaint but no model change.
 */
#include "ui/charset_view/CharRowDelegate.h"

#include "app/theme/Palette.h"
#include "ui/charset_view/CharacterModel.h"
#include "ui/kit/editor/CodeStyle.h"

#include <QPainter>

namespace dexaro {
namespace {

// The letters of a control picture (U+2400 block) that names a character:
// "SP" for ␠, "CR" for ␍. Empty for any other glyph.
QString pictureLetters(const QString &glyph)
{
    // An emoji has size 2 and leaves here, as does an empty glyph, so at(0) below is a whole
    // character.
    if (glyph.size() != 1)
        return {};
    // The names returned here have exactly two letters, which drawControlPicture relies on when it
    // reads at(0) and at(1).
    switch (glyph.at(0).unicode()) {
    case 0x2420:
        return QStringLiteral("SP");
    case 0x240D:
        return QStringLiteral("CR");
    case 0x240A:
        return QStringLiteral("LF");
    case 0x2409:
        return QStringLiteral("HT");
    default:
        return {};
    }
}

// Draws a control picture as the standard glyph does, its two letters set
// small on a falling diagonal. Debian's standard fonts lack most of these
// pictures and would show an empty box.
void drawControlPicture(QPainter *painter, const QRect &box, const QString &letters)
{
    QFont small = painter->font();
    // Three tenths of the height but at least 7 pixels, so a 30-pixel row gives 9.
    small.setPixelSize(qMax(7, box.height() * 3 / 10));
    small.setWeight(QFont::DemiBold);
    painter->setFont(small);
    const QFontMetrics metrics(small);
    const int w = metrics.horizontalAdvance(letters.at(0)) + metrics.horizontalAdvance(letters.at(1));
    const int left = box.center().x() - w / 2;
    // The two letters overlap by 3 pixels in height. With the centre at 14 and a font height of
    // 11, the first starts at 5 and the second at 5 + 11 - 3 = 13, so the pair spans 5 to 24
    // around the centre.
    const int top = box.center().y() - metrics.height() + 2;
    painter->drawText(QPoint(left, top + metrics.ascent()), QString(letters.at(0)));
    painter->drawText(QPoint(left + metrics.horizontalAdvance(letters.at(0)),
                             top + metrics.height() - 3 + metrics.ascent()),
                      QString(letters.at(1)));
}

} // namespace

CharRowDelegate::CharRowDelegate(std::function<bool(int)> isPicked, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_isPicked(std::move(isPicked))
{}

QString CharRowDelegate::details(const CharInfo &info)
{
    // Joining a list leaves the separator out when one part is missing, so an unnamed character
    // shows its kind alone.
    QStringList parts;
    const QString name = info.name();
    if (!name.isEmpty())
        parts.append(name);
    if (info.kind != CharKind::ascii)
        parts.append(charKinds::label(info.kind));
    return parts.join(QStringLiteral(" · "));
}

void CharRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                            const QModelIndex &index) const
{
    const CharInfo info = index.data(CharacterModel::InfoRole).value<CharInfo>();
    const Palette &palette = Palette::current();
    const bool unusual = charKinds::isUnusual(info.kind);
    const QRect rect = option.rect;

    // The view uses the same painter for other rows, so the fonts and pens set below must not
    // outlast this call.
    painter->save();
    // A picked row keeps its colour under the mouse. An empty callback means that no row is
    // picked.
    if (m_isPicked && m_isPicked(index.row()))
        painter->fillRect(rect, palette.selection);
    else if (option.state & QStyle::State_MouseOver)
        painter->fillRect(rect, palette.subtle);

    // x moves along the row as columns are drawn. Counted from the left edge, the code point
    // starts at 4 + 34 + 6 = 44, the bytes at 122 and the details at 218.
    int x = rect.left() + 4;
    const QFont glyphFont = codeFont(15.0);
    painter->setFont(glyphFont);
    painter->setPen(unusual ? palette.warning : palette.text);
    const QRect glyphBox(x, rect.top(), glyphWidth, rect.height());
    const QString glyph = info.display();
    const QString letters = pictureLetters(glyph);
    if (letters.isEmpty())
        painter->drawText(glyphBox, Qt::AlignCenter, glyph);
    else
        drawControlPicture(painter, glyphBox, letters);
    x += glyphWidth + 6;

    const QFont code = codeFont(option.widget);
    painter->setFont(code);
    painter->setPen(palette.text);
    painter->drawText(QRect(x, rect.top(), notationWidth, rect.height()), Qt::AlignVCenter | Qt::AlignLeft,
                      info.notation());
    x += notationWidth;

    painter->setPen(palette.muted);
    const QFontMetrics codeMetrics(code);
    // Cut 6 pixels short of the column so that long bytes do not touch the details.
    painter->drawText(QRect(x, rect.top(), bytesWidth, rect.height()), Qt::AlignVCenter | Qt::AlignLeft,
                      codeMetrics.elidedText(info.utf8Hex(), Qt::ElideRight, bytesWidth - 6));
    x += bytesWidth;

    QFont small = option.font;
    small.setPixelSize(12);
    painter->setFont(small);
    painter->setPen(unusual ? palette.warning : palette.muted);
    // At the hinted width of 328, right() is 327, which leaves 327 - 8 - 218 = 101 pixels. In a
    // narrow pane this can fall to zero or below, and the details are then skipped.
    const int rest = rect.right() - 8 - x;
    if (rest > 0)
        painter->drawText(QRect(x, rect.top(), rest, rect.height()), Qt::AlignVCenter | Qt::AlignLeft,
                          QFontMetrics(small).elidedText(details(info), Qt::ElideRight, rest));
    painter->restore();
}

QSize CharRowDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // The same size for every row, as the list's uniform item sizes require.
    return {glyphWidth + notationWidth + bytesWidth + 120, rowHeight};
}

} // namespace dexaro
