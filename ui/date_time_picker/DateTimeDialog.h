#pragma once

#include "core/timestamp/Clock.h"

#include <QDate>
#include <QDateTime>
#include <QDialog>

class QCalendarWidget;
class QLabel;

namespace dexaro {

class TimeField;

// Picks a calendar day and a time of day to the second, in local time.
class DateTimeDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int widthLimit = 360;
    static QDate firstDay() { return QDate(1900, 1, 1); }
    static QDate lastDay() { return QDate(9999, 12, 31); }

    explicit DateTimeDialog(const QDateTime &initial, Clock clock = systemClock(), QWidget *parent = nullptr);

    QDate day() const { return m_day; }
    // The chosen day at the boxes' time, as the boxes stand (values kept within
    // range). A time the local clocks skip is moved forward across the gap.
    QDateTime chosenDateTime() const;
    // The boxes' time as typed, before any such move.
    QTime chosenTime() const;

public slots:
    void setToNow();

private:
    void setDay(QDate day);
    void restyle();

    Clock m_clock;
    QDate m_day;
    QLabel *m_heading;
    QCalendarWidget *m_calendar;
    TimeField *m_hours;
    TimeField *m_minutes;
    TimeField *m_seconds;
    QList<QLabel *> m_mutedLabels;
};

} // namespace dexaro
