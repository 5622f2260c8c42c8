/*
 * Offers a range of a held text snapshot as plain text and builds the string anew on each request.
 * Other formats are left to QMimeData.
 */
#include "ui/kit/editor/view/SelectionMimeData.h"

namespace dexaro {
namespace {

const QString plainText = QStringLiteral("text/plain");

} // namespace

SelectionMimeData::SelectionMimeData(TextSnapshot snapshot, qsizetype from, qsizetype to)
    : m_snapshot(std::move(snapshot))
    , m_from(from)
    , m_to(to)
{}

QStringList SelectionMimeData::formats() const
{
    return {plainText};
}

bool SelectionMimeData::hasFormat(const QString &mimeType) const
{
    return mimeType == plainText;
}

QVariant SelectionMimeData::retrieveData(const QString &mimeType, QMetaType type) const
{
    if (mimeType != plainText)
        return QMimeData::retrieveData(mimeType, type);
    const QString text =
        m_from == 0 && m_to == m_snapshot.length() ? m_snapshot.toString() : m_snapshot.slice(m_from, m_to);
    // A request for bytes gets UTF-8; any other type gets the QString.
    if (type.id() == QMetaType::QByteArray)
        return text.toUtf8();
    return text;
}

} // namespace dexaro
