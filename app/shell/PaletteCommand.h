#pragma once

#include "core/fuzzy/FuzzyMatch.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace dexaro {

// One entry of the command palette: a tool to open or an action to run.
struct PaletteCommand
{
    // Stable across runs, for the list of recent commands.
    QString id;
    QString title;
    // Shown muted beside the title; searched too.
    QString detail;
    QStringList keywords;
    QChar glyph;
    std::function<void()> run;
};

// A command that matched the typed text, with the title's matched letters.
struct PaletteHit
{
    int index = 0;
    FuzzyMatch match;
};

namespace palette {

// The commands to show for `query`, best first. An empty query lists the
// recent commands (most recent first) and then all others in their order.
// Otherwise every command whose title, detail or keywords hold the query's
// letters in order, title matches first, ties broken by recency and then
// by the commands' order.
QList<PaletteHit> rank(const QList<PaletteCommand> &commands, const QString &query,
                       const QStringList &recent);

} // namespace palette
} // namespace dexaro
