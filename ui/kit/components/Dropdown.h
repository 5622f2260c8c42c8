#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

namespace dexaro {

class DropdownMenu;

// A compact drop-down: 32 high, at most 110 wide (the widest label plus 38),
// showing the selected label with an up-down chevron; a click opens a menu
// of the same width.
class Dropdown : public QWidget
{
    Q_OBJECT
public:
    static constexpr int controlHeight = 32;
    static constexpr int widthCap = 110;
    static constexpr int extraWidth = 38;
    static constexpr int itemHeight = 30;

    explicit Dropdown(const QStringList &labels = {}, int current = 0, QWidget *parent = nullptr);

    // Typed convenience: items, their labels, the selection and a callback.
    template <typename T>
    static Dropdown *of(const QList<T> &items, std::function<QString(const T &)> label, const T &selected,
                        std::function<void(const T &)> onChange, QWidget *parent = nullptr)
    {
        QStringList labels;
        for (const T &item : items)
            labels << label(item);
        auto *dropdown = new Dropdown(labels, std::max<int>(0, int(items.indexOf(selected))), parent);
        QObject::connect(dropdown, &Dropdown::activated, dropdown,
                         [items, onChange](int index) { onChange(items.at(index)); });
        return dropdown;
    }

    void setItems(const QStringList &labels);
    const QStringList &items() const { return m_labels; }
    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index);
    QString currentText() const { return m_labels.value(m_current); }

    // Lets a drop-down of longer labels (paths, say) grow past widthCap.
    void setWidthCap(int cap);

    bool isMenuOpen() const;
    void openMenu();
    void closeMenu();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    // The user chose an entry.
    void activated(int index);
    void currentIndexChanged(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    friend class DropdownMenu;
    void choose(int index);

    QStringList m_labels;
    int m_current = 0;
    int m_widthCap = widthCap;
    DropdownMenu *m_menu = nullptr;
};

} // namespace dexaro
