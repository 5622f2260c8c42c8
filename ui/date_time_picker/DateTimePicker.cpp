#include "ui/date_time_picker/DateTimePicker.h"

#include "ui/date_time_picker/DateTimeDialog.h"

namespace dexaro {

QWidget *showDateTimePicker(QWidget *parent, const QDateTime &initial,
                            std::function<void(std::optional<QDateTime>)> done, Clock clock)
{
    auto *dialog = new DateTimeDialog(initial, std::move(clock), parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, done = std::move(done)](int result) {
        if (done)
            done(result == QDialog::Accepted ? std::optional<QDateTime>(dialog->chosenDateTime())
                                             : std::nullopt);
    });
    dialog->open();
    return dialog;
}

} // namespace dexaro
