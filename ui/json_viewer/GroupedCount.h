#pragma once

#include <QLocale>
#include <QString>

namespace dexaro {

// A count grouped in threes with ",", as every count on screen is ("10,000").
inline QString groupedCount(qint64 n)
{
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english.toString(n);
}

} // namespace dexaro
