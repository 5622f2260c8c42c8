#pragma once

#include <QLabel>

namespace dexaro {

// A short note in the small body style and the secondary text colour.
class Hint : public QLabel
{
    Q_OBJECT
public:
    explicit Hint(const QString &text = {}, QWidget *parent = nullptr);
};

} // namespace dexaro
