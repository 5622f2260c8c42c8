#pragma once

#include <QWidget>

class QVBoxLayout;

namespace dexaro {

// A card with a title and its children stretched to its width: 16 of
// inner spacing, 12 under the title and 16 of space below the card.
class SectionCard : public QWidget
{
    Q_OBJECT
public:
    explicit SectionCard(const QString &title, QWidget *parent = nullptr);

    void addWidget(QWidget *child);
    void addLayout(QLayout *layout);
    QVBoxLayout *bodyLayout() const { return m_body; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVBoxLayout *m_body;
};

} // namespace dexaro
