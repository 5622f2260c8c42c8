#pragma once

#include <QString>
#include <QStringList>

namespace dexaro {

// The preview HTML of a Markdown text, as the rich-text view takes it: tables
// in the grid look, code blocks without their final empty line.
QString previewHtml(const QString &markdown);

// The same HTML cut into pieces of whole top-level blocks, each small enough
// to be laid out in a few milliseconds; a long table is cut between rows into
// several tables. Pure, so it runs on a worker thread.
QStringList previewPieces(const QString &markdown);

} // namespace dexaro
