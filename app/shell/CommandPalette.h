#pragma once

#include "app/shell/PaletteCommand.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QListView;

namespace dexaro {

class GlassPane;
class PaletteListModel;

// The command palette: a glass panel centred near the top of the window
// over a dimmed backdrop, with a search field and the matching commands.
// Arrows move, Enter runs, Escape or a click outside closes; the focus goes
// back where it was.
class CommandPalette : public QWidget
{
    Q_OBJECT
public:
    // Covers `window`, which it follows when resized. Hidden until open().
    explicit CommandPalette(QWidget *window);

    void open(QList<PaletteCommand> commands, QStringList recent);
    void close();
    bool isOpen() const { return isVisible(); }

    QLineEdit *field() const { return m_field; }
    QListView *list() const { return m_list; }
    // The commands listed now, best first.
    QStringList shownIds() const;

signals:
    // After the palette closed and before the command runs.
    void commandChosen(const QString &id);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void filter(const QString &query);
    void runCurrent();
    void moveCurrent(int delta);
    void placePanel();
    void takeBackdrop();

    GlassPane *m_panel;
    QLineEdit *m_field;
    QListView *m_list;
    QLabel *m_empty;
    PaletteListModel *m_model;
    QStringList m_recent;
    // The window as it was when the palette opened, drawn dimmed beneath the
    // panel: the palette is opaque, so typing never repaints the page below.
    QPixmap m_backdrop;
    QPointer<QWidget> m_focusBefore;
};

} // namespace dexaro
