#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QWidget>

class QVBoxLayout;

namespace dexaro {

class Hint;
class KitButton;
class AppSettings;

// A group's small heading, lined up with the group's rows.
class SettingsGroupLabel : public QLabel
{
    Q_OBJECT
public:
    explicit SettingsGroupLabel(const QString &text, QWidget *parent = nullptr);
};

// Rows on a rounded panel (field fill, border edge), divided by thin lines.
class SettingsGroup : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsGroup(QWidget *parent = nullptr);
    void addRow(QWidget *row);

    // The panel alone, for lists that draw their own rows.
    static void paintDecoration(QWidget *widget);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVBoxLayout *m_rows;
};

// A one-pixel line indented 12 pixels at both ends.
class SettingsDivider : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsDivider(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A label with an optional description under it and a control at the right.
// Rows that are not inline put the control under the label below 380 px.
class SettingRow : public QWidget
{
    Q_OBJECT
public:
    SettingRow(const QString &label, const QString &description, QWidget *control, bool isInline,
               QWidget *parent = nullptr);

    void setDescription(const QString &description);
    QString description() const;
    bool isStacked() const { return m_stacked; }

    static constexpr int stackWidth = 380;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void arrange(bool stacked);

    QLabel *m_label;
    Hint *m_description;
    QWidget *m_control;
    bool m_inline;
    bool m_stacked = false;
};

// An on/off switch in a 38 x 23 box; disabled when it cannot act.
class SmallSwitch : public QAbstractButton
{
    Q_OBJECT
public:
    explicit SmallSwitch(QWidget *parent = nullptr);
    QSize sizeHint() const override { return {38, 23}; }

protected:
    void paintEvent(QPaintEvent *event) override;
};

// Smaller, the size as "{n} pt", Larger and Reset, on AppSettings.
class FontSizeStepper : public QWidget
{
    Q_OBJECT
public:
    explicit FontSizeStepper(AppSettings &settings, QWidget *parent = nullptr);

    KitButton *smaller() const { return m_smaller; }
    KitButton *larger() const { return m_larger; }
    KitButton *reset() const { return m_reset; }
    QString sizeText() const { return m_size->text(); }

private:
    void refresh();

    AppSettings &m_settings;
    KitButton *m_smaller;
    QLabel *m_size;
    KitButton *m_larger;
    KitButton *m_reset;
};

} // namespace dexaro
