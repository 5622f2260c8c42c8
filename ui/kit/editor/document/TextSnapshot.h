#pragma once

#include <QString>
#include <QStringView>

#include <functional>
#include <memory>

namespace dexaro {

namespace textdoc {
class PieceTable;
}

// An unchanging view of a document's text at one revision: its pieces and
// the buffers they point into, shared, never copied. Taking one is cheap;
// it can be handed to a worker thread, which may read or flatten it while
// the document goes on being edited.
class TextSnapshot
{
public:
    TextSnapshot();
    explicit TextSnapshot(const QString &text);

    qsizetype length() const;
    bool isEmpty() const { return length() == 0; }
    // The document's revision the snapshot was taken at (0 for a plain text).
    quint64 revision() const { return m_revision; }

    QChar at(qsizetype offset) const;
    QString slice(qsizetype from, qsizetype to) const;
    // The whole text. Copies it unless the text is one untouched given text.
    QString toString() const;
    // Calls `visit` with consecutive views of [from, to) until it returns false.
    void forEachChunk(qsizetype from, qsizetype to, const std::function<bool(QStringView)> &visit) const;

private:
    friend class TextDocument;
    TextSnapshot(std::shared_ptr<const textdoc::PieceTable> table, quint64 revision);

    std::shared_ptr<const textdoc::PieceTable> m_table;
    quint64 m_revision = 0;
};

} // namespace dexaro
