#include "ui/kit/editor/TextDocument.h"

#include <QList>

#include <algorithm>

// A first, simple form: the text in one QString and the line starts
// rebuilt after each edit. The editor codes against the interface only.

namespace dexaro {
namespace {

struct UndoStep
{
    qsizetype from = 0;
    QString removed;
    QString inserted;
    EditKind kind = EditKind::other;
};

bool endsWord(const QString &typed)
{
    return !typed.isEmpty() && !typed.back().isLetterOrNumber() && typed.back() != u'_';
}

} // namespace

struct TextDocument::Impl
{
    QString text;
    QList<qsizetype> lineStarts{0};
    QList<UndoStep> undo;
    QList<UndoStep> redo;
    bool stepOpen = false;
    quint64 revision = 0;

    void reindex()
    {
        lineStarts.clear();
        lineStarts.append(0);
        const qsizetype n = text.size();
        for (qsizetype i = 0; i < n; ++i) {
            const QChar c = text.at(i);
            if (c == u'\r') {
                if (i + 1 < n && text.at(i + 1) == u'\n')
                    ++i;
                lineStarts.append(i + 1);
            } else if (c == u'\n') {
                lineStarts.append(i + 1);
            }
        }
    }
};

TextDocument::TextDocument(QObject *parent)
    : QObject(parent)
    , d(new Impl)
{}

TextDocument::~TextDocument()
{
    delete d;
}

qsizetype TextDocument::length() const
{
    return d->text.size();
}

const QString &TextDocument::text() const
{
    return d->text;
}

QString TextDocument::slice(qsizetype from, qsizetype to) const
{
    from = std::clamp<qsizetype>(from, 0, length());
    to = std::clamp<qsizetype>(to, from, length());
    return d->text.mid(from, to - from);
}

QChar TextDocument::at(qsizetype offset) const
{
    return offset >= 0 && offset < length() ? d->text.at(offset) : QChar();
}

qsizetype TextDocument::lineCount() const
{
    return d->lineStarts.size();
}

qsizetype TextDocument::lineStart(qsizetype line) const
{
    return d->lineStarts.value(std::clamp<qsizetype>(line, 0, lineCount() - 1));
}

qsizetype TextDocument::lineEnd(qsizetype line) const
{
    line = std::clamp<qsizetype>(line, 0, lineCount() - 1);
    if (line + 1 == lineCount())
        return length();
    qsizetype end = d->lineStarts.at(line + 1) - 1;
    if (d->text.at(end) == u'\n' && end > 0 && d->text.at(end - 1) == u'\r' && end - 1 >= lineStart(line))
        --end;
    return end;
}

qsizetype TextDocument::lineAt(qsizetype offset) const
{
    const auto it = std::upper_bound(d->lineStarts.cbegin(), d->lineStarts.cend(), offset);
    return std::max<qsizetype>(0, (it - d->lineStarts.cbegin()) - 1);
}

LineEnding TextDocument::lineEnding() const
{
    qsizetype lf = 0, crlf = 0, cr = 0;
    for (qsizetype line = 0; line + 1 < lineCount(); ++line) {
        const qsizetype end = lineEnd(line);
        const qsizetype next = lineStart(line + 1);
        if (next - end == 2)
            ++crlf;
        else if (d->text.at(end) == u'\r')
            ++cr;
        else
            ++lf;
    }
    const int kinds = (lf > 0) + (crlf > 0) + (cr > 0);
    if (kinds == 0)
        return LineEnding::none;
    if (kinds > 1)
        return LineEnding::mixed;
    return lf ? LineEnding::lf : crlf ? LineEnding::crlf : LineEnding::cr;
}

QString TextDocument::newline() const
{
    qsizetype lf = 0, crlf = 0, cr = 0;
    for (qsizetype line = 0; line + 1 < lineCount(); ++line) {
        const qsizetype end = lineEnd(line);
        if (lineStart(line + 1) - end == 2)
            ++crlf;
        else if (d->text.at(end) == u'\r')
            ++cr;
        else
            ++lf;
    }
    if (crlf > lf && crlf >= cr)
        return QStringLiteral("\r\n");
    if (cr > lf && cr > crlf)
        return QStringLiteral("\r");
    return QStringLiteral("\n");
}

void TextDocument::replace(qsizetype from, qsizetype to, const QString &with, EditKind kind)
{
    from = std::clamp<qsizetype>(from, 0, length());
    to = std::clamp<qsizetype>(to, from, length());
    if (from == to && with.isEmpty())
        return;
    const QString removed = d->text.mid(from, to - from);
    UndoStep *last = d->stepOpen && !d->undo.isEmpty() ? &d->undo.last() : nullptr;
    if (last && kind == EditKind::typing && last->kind == kind && removed.isEmpty() &&
        from == last->from + last->inserted.size() && !endsWord(last->inserted)) {
        last->inserted += with;
    } else if (last && kind == EditKind::deleting && last->kind == kind && with.isEmpty() &&
               last->inserted.isEmpty() && to == last->from) {
        last->removed.prepend(removed);
        last->from = from;
    } else {
        d->undo.append({from, removed, with, kind});
    }
    d->stepOpen = kind != EditKind::other;
    const bool hadRedo = !d->redo.isEmpty();
    d->redo.clear();
    d->text.replace(from, to - from, with);
    d->reindex();
    ++d->revision;
    emit contentsChange(from, to - from, with.size());
    emit undoAvailable(true);
    if (hadRedo)
        emit redoAvailable(false);
}

void TextDocument::setText(const QString &text, bool keepHistory)
{
    if (!keepHistory)
        clearHistory();
    if (keepHistory) {
        closeUndoStep();
        replace(0, length(), text);
        closeUndoStep();
        return;
    }
    const qsizetype removed = length();
    d->text = text;
    d->reindex();
    ++d->revision;
    emit contentsChange(0, removed, text.size());
}

bool TextDocument::canUndo() const
{
    return !d->undo.isEmpty();
}

bool TextDocument::canRedo() const
{
    return !d->redo.isEmpty();
}

UndoResult TextDocument::undo()
{
    if (d->undo.isEmpty())
        return {};
    const UndoStep step = d->undo.takeLast();
    d->stepOpen = false;
    d->text.replace(step.from, step.inserted.size(), step.removed);
    d->reindex();
    ++d->revision;
    d->redo.append(step);
    emit contentsChange(step.from, step.inserted.size(), step.removed.size());
    emit undoAvailable(canUndo());
    emit redoAvailable(true);
    const qsizetype end = step.from + step.removed.size();
    return {true, step.removed.isEmpty() ? end : step.from, end};
}

UndoResult TextDocument::redo()
{
    if (d->redo.isEmpty())
        return {};
    const UndoStep step = d->redo.takeLast();
    d->text.replace(step.from, step.removed.size(), step.inserted);
    d->reindex();
    ++d->revision;
    d->undo.append(step);
    emit contentsChange(step.from, step.removed.size(), step.inserted.size());
    emit undoAvailable(true);
    emit redoAvailable(canRedo());
    const qsizetype end = step.from + step.inserted.size();
    return {true, end, end};
}

void TextDocument::closeUndoStep()
{
    d->stepOpen = false;
}

void TextDocument::clearHistory()
{
    d->undo.clear();
    d->redo.clear();
    d->stepOpen = false;
    emit undoAvailable(false);
    emit redoAvailable(false);
}

quint64 TextDocument::revision() const
{
    return d->revision;
}

} // namespace dexaro
