#pragma once

#include "ui/kit/editor/document/TextSnapshot.h"

#include <QMimeData>

namespace dexaro {

// Clipboard data of a copied selection: plain text made only when someone
// asks for it (a paste), from a snapshot of the document taken at the copy.
// Copying a huge selection thus costs nothing up front, and later edits do
// not change what was copied.
class SelectionMimeData : public QMimeData
{
    Q_OBJECT
public:
    SelectionMimeData(TextSnapshot snapshot, qsizetype from, qsizetype to);

    QStringList formats() const override;
    bool hasFormat(const QString &mimeType) const override;

protected:
    QVariant retrieveData(const QString &mimeType, QMetaType type) const override;

private:
    TextSnapshot m_snapshot;
    qsizetype m_from;
    qsizetype m_to;
};

} // namespace dexaro
