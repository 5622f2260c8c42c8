/*
 * Shows the date and time dialog and turns its outcome into one callback. The function returns at
 * once; when the dialog finishes, the handler first reports a typed time that the local clocks
 * skip, then passes on the chosen value or nothing.
 */
#include "ui/date_time_picker/DateTimePicker.h"

#include "ui/date_time_picker/DateTimeDialog.h"

#include "core/timestamp/DatePattern.h"
#include "core/timestamp/TimestampTools.h"
#include "ui/kit/components/MessageBar.h"

namespace dexaro {
namespace {

constexpr int messageMs = 6000;

QWidget *parentWindow(const QDialog *dialog)
{
    // Gives null for a dialog without a parent, in which case no message is shown.
    return dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
}

// Says that the typed time does not exist and what it became, as the
// platform's clock moves it.
QString skippedMessage(const DateTimeDialog &dialog)
{
    return QStringLiteral("%1 does not exist on %2: the clocks skip it. Set to %3.")
        .arg(dialog.chosenTime().toString(QStringLiteral("HH:mm:ss")),
             datePattern::format(dialog.day(), QStringLiteral("d MMMM y")),
             dialog.chosenDateTime().toLocalTime().time().toString(QStringLiteral("HH:mm:ss")));
}

} // namespace

QWidget *showDateTimePicker(QWidget *parent, const QDateTime &initial,
                            std::function<void(std::optional<QDateTime>)> done, Clock clock)
{
    auto *dialog = new DateTimeDialog(initial, std::move(clock), parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, done = std::move(done)](int result) {
        const bool accepted = result == QDialog::Accepted;
        // The message goes to the parent's window because the dialog itself is closing. Where
        // clocks jump from 02:00 to 03:00, a typed 02:30 triggers it.
        if (accepted && parentWindow(dialog) &&
            TimestampTools::isSkippedLocally(dialog->day(), dialog->chosenTime()))
            MessageBar::of(parentWindow(dialog))->showMessage(skippedMessage(*dialog), messageMs);
        if (done)
            done(accepted ? std::optional<QDateTime>(dialog->chosenDateTime()) : std::nullopt);
    });
    dialog->open();
    return dialog;
}

} // namespace dexaro
