#pragma once

#include "app/tools/Tool.h"
#include "core/clip_detect/ClipboardKind.h"

#include <QObject>
#include <QPointer>

namespace dexaro {

class AppSettings;
class Shell;

// Looks at the clipboard when the window gains focus (and only then) and
// offers the matching tools in the sidebars' clipboard bars. Never opens a
// tool by itself; a dismissed offer stays away until the clipboard changes.
class ClipboardWatcher : public QObject
{
    Q_OBJECT
public:
    ClipboardWatcher(Shell &shell, AppSettings &settings, QWidget *window);

    // The tools offered for a kind of text, best first; none for kinds no
    // tool takes as input.
    static QList<Tool> toolsFor(ClipboardKind kind);

    // Reads the clipboard now, as gaining focus does, unless it has not
    // changed since it was last read.
    void check();
    // How often the clipboard has been read.
    int reads() const { return m_reads; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void show(const QString &text, std::optional<ClipboardKind> kind);
    void clear();
    void open(Tool tool);

    Shell &m_shell;
    AppSettings &m_settings;
    QPointer<QWidget> m_window;
    QString m_text;
    QString m_dismissed;
    quint64 m_generation = 0;
    // Reading a large clipboard is slow (another program sends it all), so
    // it is read again only after it has changed.
    bool m_changedSinceRead = true;
    int m_reads = 0;
};

} // namespace dexaro
