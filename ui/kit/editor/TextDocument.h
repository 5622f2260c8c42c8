#pragma once

#include "ui/kit/editor/document/TextSnapshot.h"

#include <QObject>
#include <QString>
#include <QStringView>

#include <functional>

namespace dexaro {

// The line-ending kind of a text, as the status line shows it.
enum class LineEnding { none, lf, crlf, cr, mixed };

// What an edit was, so that undo can group typing into words.
enum class EditKind { typing, deleting, other };

// The selection to restore after an undo or redo (offsets, caret last).
struct UndoResult
{
    bool done = false;
    qsizetype anchor = 0;
    qsizetype caret = 0;
};

// The text of one editor, held exactly as given: every code unit kept,
// CR, LF and CRLF alike. Lines end at LF, CR or a CRLF pair (one break);
// a text with n breaks has n + 1 lines, the last possibly empty.
//
// Edits go through replace(); every read below is cheap for any size,
// except text(), which flattens the whole text once after an edit and
// keeps it until the next one. Code that reads a large text should use
// forEachChunk() or slice() on the UI thread, and snapshot() to hand it
// to a worker.
//
// The text is a piece table: the texts given to setText() and large
// inserts are kept as they are (shared, not copied), typing goes to small
// append-only chunks. Line breaks are counted per buffer; a text of a
// million units or more is counted on a worker. Until that is done the
// lines of its first part are known at once, and the line queries that
// need the rest (lineCount(), lineAt() and lineStart() further on) wait
// for it; a view that must never wait asks isLineIndexComplete(), uses
// estimatedLineCount() and listens to lineIndexCompleted().
class TextDocument : public QObject
{
    Q_OBJECT
public:
    explicit TextDocument(QObject *parent = nullptr);
    ~TextDocument() override;

    qsizetype length() const;
    bool isEmpty() const { return length() == 0; }

    // The whole text; flattened on demand, cached until the next edit.
    const QString &text() const;
    QString slice(qsizetype from, qsizetype to) const;
    QChar at(qsizetype offset) const;
    // Calls `visit` with consecutive views of [from, to) until it returns
    // false; the views are valid until the next edit.
    void forEachChunk(qsizetype from, qsizetype to, const std::function<bool(QStringView)> &visit) const;
    // The text as it is now, for reading on any thread (cheap to take).
    TextSnapshot snapshot() const;
    // Whether the text equals `text` / the text of `snapshot`, compared in
    // place: a page can ask on every change without flattening a huge text.
    bool sameText(QStringView text) const;
    bool sameText(const TextSnapshot &snapshot) const;

    qsizetype lineCount() const;
    // Offset of the first unit of `line` (0-based).
    qsizetype lineStart(qsizetype line) const;
    // Offset just past the last unit of `line`, before its break.
    qsizetype lineEnd(qsizetype line) const;
    // The line holding `offset` (the offset of a break belongs to its line).
    qsizetype lineAt(qsizetype offset) const;
    // Whether every break has been counted (see the class comment).
    bool isLineIndexComplete() const;
    // lineCount() once complete; until then a guess from the part counted.
    qsizetype estimatedLineCount() const;

    // The kind of the text's breaks, and what Enter should insert: the
    // dominant kind, LF for a text without breaks. Both are counted as the
    // text changes; until the line index is complete, of the part counted.
    LineEnding lineEnding() const;
    QString newline() const;
    // Turns every break into `kind` (lf, crlf or cr) as one undoable edit.
    void convertLineEndings(LineEnding kind);

    // Replaces [from, to) with `with`, recorded for undo. Typing and
    // deleting next to the previous edit of the same kind join its undo
    // step until a word ends.
    void replace(qsizetype from, qsizetype to, const QString &with, EditKind kind = EditKind::other);
    // Replaces everything; undoable unless `keepHistory` is false.
    void setText(const QString &text, bool keepHistory = true);

    bool canUndo() const;
    bool canRedo() const;
    UndoResult undo();
    UndoResult redo();
    // Ends the current undo step, so the next edit starts a new one.
    void closeUndoStep();
    void clearHistory();

    // Increases with every change of the text.
    quint64 revision() const;

signals:
    // [from, from + removed) was replaced by `added` units.
    void contentsChange(qsizetype from, qsizetype removed, qsizetype added);
    void undoAvailable(bool available);
    void redoAvailable(bool available);
    // Every break is counted: line numbers and counts are final now.
    void lineIndexCompleted();

private:
    struct Impl;
    Impl *d;
};

} // namespace dexaro
