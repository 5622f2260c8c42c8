/*
 * Wraps a shared, const piece table and forwards reads to it, so copies of a snapshot share one
 * table. The public constructors build that table themselves; the private one adopts a table along
 * with its revision.
 */
#include "ui/kit/editor/document/TextSnapshot.h"

#include "ui/kit/editor/document/PieceTable.h"

namespace dexaro {

using textdoc::PieceTable;

TextSnapshot::TextSnapshot()
    : m_table(std::make_shared<const PieceTable>())
{}

TextSnapshot::TextSnapshot(const QString &text)
{
    auto table = std::make_shared<PieceTable>();
    // An empty text adds no piece; otherwise a single piece covers 0 to text.size().
    if (!text.isEmpty())
        table->replace(0, 0, {{textdoc::TextBuffer::wrap(text, 0), 0, text.size(), {}, false}}, nullptr, {});
    m_table = std::move(table);
}

// `table` must not be null: the accessors dereference it unchecked.
TextSnapshot::TextSnapshot(std::shared_ptr<const PieceTable> table, quint64 revision)
    : m_table(std::move(table))
    , m_revision(revision)
{}

qsizetype TextSnapshot::length() const
{
    return m_table->length();
}

QChar TextSnapshot::at(qsizetype offset) const
{
    return m_table->at(offset);
}

QString TextSnapshot::slice(qsizetype from, qsizetype to) const
{
    return m_table->slice(from, to);
}

QString TextSnapshot::toString() const
{
    return m_table->flatten();
}

void TextSnapshot::forEachChunk(qsizetype from, qsizetype to,
                                const std::function<bool(QStringView)> &visit) const
{
    m_table->forEachChunk(from, to, visit);
}

} // namespace dexaro
