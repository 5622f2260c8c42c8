#pragma once

#include "app/pages/ToolPage.h"
#include "core/cron/CronField.h"
#include "core/timestamp/Clock.h"

#include <QList>
#include <QWidget>

#include <array>

class QLabel;
class QTimer;
class QVBoxLayout;

namespace dexaro {

class CheckLabel;
class Hint;
class PresetChip;
class StatusBanner;
class ValueField;

// The cron page: an expression kept in step with one editor per field, its
// description and its next ten runs, refreshed every 30 seconds.
class CronView : public QWidget, public SavableInputs
{
    Q_OBJECT
public:
    static constexpr int refreshMs = 30000;
    static constexpr int fieldEditorWidth = 150;
    static QString initialExpression() { return QStringLiteral("0 9 * * 1-5"); }

    explicit CronView(QWidget *parent = nullptr, Clock clock = systemClock());

    QMap<QString, SavableField> savableFields() override;

    QString expression() const;
    bool withSeconds() const { return m_withSeconds; }
    bool utc() const { return m_utc; }
    void setWithSeconds(bool withSeconds);
    void setUtc(bool utc);
    void applyPreset(const QString &preset);
    ValueField *fieldEditor(CronField field) const { return m_fieldEditors[std::size_t(field)]; }

public slots:
    void redraw();

private:
    struct RunRow
    {
        QWidget *row;
        QLabel *time;
        QLabel *until;
    };

    QList<CronField> fieldOrder() const;
    void expressionToFields();
    void fieldsToExpression();
    void updateForSeconds();
    QWidget *buildFieldEditors();
    QWidget *buildPresets();
    void restyle();

    Clock m_clock;
    bool m_withSeconds = false;
    bool m_utc = false;
    bool m_syncing = false;
    CheckLabel *m_secondsBox;
    CheckLabel *m_utcBox;
    ValueField *m_expression;
    StatusBanner *m_banner;
    std::array<ValueField *, 6> m_fieldEditors{};
    std::array<QWidget *, 6> m_fieldColumns{};
    QList<std::pair<PresetChip *, bool>> m_presets; // chip, shown only with seconds
    QList<QLabel *> m_headings;
    QLabel *m_runsHeading;
    Hint *m_neverRuns;
    QList<RunRow> m_runRows;
    QTimer *m_refresh; // keeps the runs and the times until them current
};

} // namespace dexaro
