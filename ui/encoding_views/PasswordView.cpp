/*
 * Makes a password from a set of options and shows it with its strength, or an error instead.
 * m_options is what counts: the slider and the checks each copy it, change one member and pass the
 * copy to setOptions(), which stores it, brings the controls into line and generates again.
 * syncControls() blocks the controls' signals while it writes to them, so that path does not loop.
 * Both cards must be built before syncControls() and generate() run, since these use their
 * widgets.
 */
#include "ui/encoding_views/PasswordView.h"

#include "ui/kit/Kit.h"
#include "ui/kit/components/FilledButton.h"

#include "ui/kit/components/ValueText.h"
#include <QHBoxLayout>

#include <QLabel>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>

namespace dexaro {

namespace {

constexpr int minimumLength = 4;
constexpr int maximumLength = 128;

// A card without a heading: the kit's card draws its title row only when
// there is a title to show.
SectionCard *untitledCard(QWidget *parent)
{
    auto *card = new SectionCard(QString(), parent);
    // Looked up while the card is still new, so a label added later cannot be the one that is
    // hidden.
    if (auto *title = card->findChild<ElidedLabel *>())
        title->hide();
    return card;
}

} // namespace

PasswordView::PasswordView(QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QWidget;
    auto *columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(0);
    columnLayout->addWidget(buildPasswordCard());
    columnLayout->addWidget(buildOptionsCard());
    columnLayout->addStretch(1);

    auto *scroll = new QScrollArea(this);
    // The scroll area takes ownership of the column, which was created without a parent.
    scroll->setWidget(column);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->viewport()->setAutoFillBackground(false);
    // Must come after setWidget(), which turns background filling on for the widget it is given.
    column->setAutoFillBackground(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);

    syncControls();
    generate();
}

QWidget *PasswordView::buildPasswordCard()
{
    auto *card = untitledCard(this);
    // Wraps anywhere: a 128-character password has no break of its own and
    // would otherwise make the page scroll sideways.
    m_password = new ValueText;
    m_password->setObjectName(QStringLiteral("password"));
    m_password->setFont(codeFont(20.0));
    // The colours are copied into the widget's palette, so they have to be set again when the
    // theme changes.
    kitstyle::followTheme(m_password, [this] {
        QPalette colours = m_password->palette();
        colours.setColor(QPalette::Text, Palette::current().text);
        colours.setColor(QPalette::Base, Qt::transparent);
        colours.setColor(QPalette::Highlight, Palette::current().selection);
        colours.setColor(QPalette::HighlightedText, Palette::current().text);
        m_password->setPalette(colours);
    });

    m_copy = new CopyButton(QStringLiteral("Copy"));
    m_copy->setObjectName(QStringLiteral("copyButton"));
    // A function rather than a fixed string, so the button copies the password shown at that
    // moment.
    m_copy->setTextSource([this] { return std::optional<QString>(password()); });
    m_generate = new FilledButton(QStringLiteral("Generate"));
    m_generate->setObjectName(QStringLiteral("generateButton"));
    connect(m_generate, &FilledButton::clicked, this, &PasswordView::generate);

    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(m_password, 1);
    row->addWidget(m_copy, 0, Qt::AlignVCenter);
    row->addWidget(m_generate, 0, Qt::AlignVCenter);
    card->addLayout(row);

    m_strength = new Hint;
    m_strength->setObjectName(QStringLiteral("strengthHint"));
    m_error = new StatusBanner;
    m_error->setObjectName(QStringLiteral("errorBanner"));
    m_error->hide();
    card->addWidget(m_strength);
    card->addWidget(m_error);
    return card;
}

QWidget *PasswordView::buildOptionsCard()
{
    auto *card = untitledCard(this);
    m_lengthLabel = new QLabel;
    m_lengthLabel->setObjectName(QStringLiteral("lengthLabel"));
    m_slider = new QSlider(Qt::Horizontal);
    m_slider->setObjectName(QStringLiteral("lengthSlider"));
    // Set before the connection below: a new slider stands at 0, so this range moves it to 4 and
    // emits valueChanged, which would overwrite the default length in m_options.
    m_slider->setRange(minimumLength, maximumLength);
    m_slider->setSingleStep(1);
    m_slider->setPageStep(8);
    m_slider->setAccessibleName(QStringLiteral("Length"));
    connect(m_slider, &QSlider::valueChanged, this, [this](int length) {
        // The change goes into a copy, because setOptions() compares with m_options and would
        // return early if that had been edited directly.
        PasswordOptions options = m_options;
        options.length = length;
        setOptions(options);
    });
    card->addWidget(m_lengthLabel);
    card->addWidget(m_slider);

    // The order must match values[] in syncControls(), which pairs flags and checks by index. The
    // member pointers let one loop create and connect the checks.
    const QList<QPair<QString, bool PasswordOptions::*>> types = {
        {QStringLiteral("Lowercase (a–z)"), &PasswordOptions::lowercase},
        {QStringLiteral("Uppercase (A–Z)"), &PasswordOptions::uppercase},
        {QStringLiteral("Numbers (0–9)"), &PasswordOptions::digits},
        {QStringLiteral("Symbols (!@#…)"), &PasswordOptions::symbols},
        {QStringLiteral("Exclude similar characters (i, l, 1, L, o, 0, O)"),
         &PasswordOptions::excludeSimilar},
    };
    for (const auto &[label, member] : types) {
        auto *check = new CheckLabel(label, m_options.*member);
        connect(check, &CheckLabel::toggled, this, [this, member](bool checked) {
            PasswordOptions options = m_options;
            options.*member = checked;
            setOptions(options);
        });
        m_checks.append(check);
        card->addWidget(check);
    }
    return card;
}

void PasswordView::setOptions(const PasswordOptions &options)
{
    // Equal options keep the password on display; only the Generate button replaces it without a
    // change of options.
    if (options == m_options)
        return;
    m_options = options;
    syncControls();
    generate();
}

QString PasswordView::password() const
{
    return m_password->value();
}

void PasswordView::syncControls()
{
    m_lengthLabel->setText(QStringLiteral("Length: %1").arg(m_options.length));
    // Without the blocker, setValue() would emit valueChanged and enter setOptions() again from
    // within it.
    const QSignalBlocker blocker(m_slider);
    m_slider->setValue(m_options.length);
    m_slider->setToolTip(QString::number(m_options.length));
    // Same order as the list in buildOptionsCard(); a flag added there needs its entry here, or
    // the loop reads past the end of this array.
    const bool values[] = {m_options.lowercase, m_options.uppercase, m_options.digits, m_options.symbols,
                           m_options.excludeSimilar};
    for (qsizetype i = 0; i < m_checks.size(); ++i) {
        const QSignalBlocker checkBlocker(m_checks[i]);
        m_checks[i]->setChecked(values[i]);
    }
}

void PasswordView::generate()
{
    try {
        m_password->setValue(PasswordGenerator::generate(m_options));
        const double bits = m_options.entropyBits();
        // The rating uses the exact figure and only the display is rounded, so 77.5 bits reads as
        // "about 78 bits".
        m_strength->setText(
            QStringLiteral("%1 · about %2 bits").arg(PasswordGenerator::strength(bits)).arg(qRound(bits)));
        m_strength->show();
        m_error->hide();
    } catch (...) {
        // The old password is cleared so it cannot be taken for one made with the options that
        // just failed.
        m_password->setValue(QString());
        m_error->setMessage(errorMessage(std::current_exception()));
        m_error->show();
        m_strength->hide();
    }
    // Serves both outcomes: after a failure the value is empty and there is nothing to copy.
    m_copy->setEnabled(!m_password->value().isEmpty());
}

static const ToolPageRegistration registration(Tool::password,
                                               [](QWidget *parent) { return new PasswordView(parent); });

} // namespace dexaro
