#pragma once

#include "app/pages/ToolPage.h"
#include "core/timestamp/Clock.h"

#include <QDateTime>
#include <QWidget>

namespace dexaro {

class KitButton;
class StatusBanner;
class ValueField;
class ValueRow;

// The Unix-timestamp page: a typed timestamp shown as dates, and a picked
// date shown as timestamps.
class TimestampView : public QWidget, public SavableInputs
{
    Q_OBJECT
public:
    explicit TimestampView(QWidget *parent = nullptr, Clock clock = systemClock());

    QMap<QString, SavableField> savableFields() override;

    QDateTime selectedDateTime() const { return m_selected; }
    void setSelectedDateTime(const QDateTime &selected);

public slots:
    // Opens the date-and-time picker on the selection.
    void pickDateTime();

private:
    void redrawReading();
    void redrawSelection();

    Clock m_clock;
    QDateTime m_selected;
    ValueField *m_input;
    ValueRow *m_readAs;
    ValueRow *m_utc;
    ValueRow *m_local;
    ValueRow *m_relative;
    StatusBanner *m_error;
    KitButton *m_pickButton;
    ValueRow *m_seconds;
    ValueRow *m_milliseconds;
    ValueRow *m_selectionUtc;
};

} // namespace dexaro
