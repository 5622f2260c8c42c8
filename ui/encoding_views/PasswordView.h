/*
 * Declares the password page: a widget that keeps one PasswordOptions value beside the controls
 * that show it. Options enter through setOptions(), generate() is a slot so that signals can reach
 * it, and the getters expose the page's own child controls.
 */
#pragma once

#include "core/generators/PasswordGenerator.h"

#include <QWidget>

class QLabel;
class QSlider;

namespace dexaro {

class ValueText;

class FilledButton;
class CheckLabel;
class CopyButton;
class Hint;
class StatusBanner;

// Generates random passwords. Nothing of this page is saved: a password
// lives only in the label that shows it and in what the user copies.
class PasswordView : public QWidget
{
    Q_OBJECT
public:
    explicit PasswordView(QWidget *parent = nullptr);

    // Refers to the live member, so copy it if the old values are still needed across a later
    // setOptions().
    const PasswordOptions &options() const { return m_options; }
    void setOptions(const PasswordOptions &options);
    QString password() const;

    ValueText *passwordLabel() const { return m_password; }
    CopyButton *copyButton() const { return m_copy; }
    FilledButton *generateButton() const { return m_generate; }
    Hint *strengthHint() const { return m_strength; }
    StatusBanner *errorBanner() const { return m_error; }
    QSlider *lengthSlider() const { return m_slider; }
    QLabel *lengthLabel() const { return m_lengthLabel; }
    const QList<CheckLabel *> &typeChecks() const { return m_checks; }

public slots:
    void generate();

private:
    QWidget *buildPasswordCard();
    QWidget *buildOptionsCard();
    void syncControls();

    // Held by value, which is why the generator header is included while the widget types are only
    // forward-declared.
    PasswordOptions m_options;
    ValueText *m_password = nullptr;
    CopyButton *m_copy = nullptr;
    FilledButton *m_generate = nullptr;
    Hint *m_strength = nullptr;
    StatusBanner *m_error = nullptr;
    QLabel *m_lengthLabel = nullptr;
    QSlider *m_slider = nullptr;
    QList<CheckLabel *> m_checks;
};

} // namespace dexaro
