/*
 * Builds the placeholder text page and connects its controls. A change of unit or of the opening
 * option is first stored in a member, while the count is read from its stepper when needed; all of
 * them, like the button, end in generate, which replaces the output.
 */
#include "ui/text_views/LoremView.h"

#include "ui/kit/Kit.h"
#include "ui/kit/components/FilledButton.h"

#include <QVBoxLayout>

namespace dexaro {

LoremView::LoremView(QWidget *parent)
    : QWidget(parent)
{
    auto *controls = new ControlBar(this);
    // The callback ends in generate, which uses m_count and m_output; both are created later, so
    // the choice must not change before the constructor is done.
    m_unitChoice = Segmented::of<LoremUnit>(
        {LoremUnit::paragraphs, LoremUnit::sentences, LoremUnit::words},
        [](const LoremUnit &u) { return label(u); }, m_unit,
        [this](const LoremUnit &unit) {
            m_unit = unit;
            generate();
        },
        controls);
    m_unitChoice->setObjectName(QStringLiteral("loremUnit"));
    m_count = new CountStepper(QStringLiteral("Count"), 3, maximumCount, controls);
    m_count->setObjectName(QStringLiteral("loremCount"));
    connect(m_count, &CountStepper::valueChanged, this, &LoremView::generate);
    m_lorem =
        new CheckLabel(QStringLiteral("Start with \u201CLorem ipsum\u201D"), m_startWithLorem, controls);
    m_lorem->setObjectName(QStringLiteral("startWithLorem"));
    connect(m_lorem, &CheckLabel::toggled, this, [this](bool on) {
        m_startWithLorem = on;
        generate();
    });
    m_generate = new FilledButton(QStringLiteral("Generate"), controls);
    m_generate->setObjectName(QStringLiteral("generate"));
    connect(m_generate, &FilledButton::clicked, this, &LoremView::generate);
    for (QWidget *control : {static_cast<QWidget *>(m_unitChoice), static_cast<QWidget *>(m_count),
                             static_cast<QWidget *>(m_lorem), static_cast<QWidget *>(m_generate)})
        controls->addControl(control);

    m_output = new OutputPane(QStringLiteral("Output"), this);
    m_output->output()->setHint(QStringLiteral("The result appears here."));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(controls);
    layout->addWidget(m_output, 1);
    // Fills the page at once; it must follow the creation of m_output, which it writes to.
    generate();
}

QString LoremView::output() const
{
    return m_output->text();
}

void LoremView::generate()
{
    m_output->setText(LoremIpsum::generate(m_unit, m_count->value(), m_startWithLorem));
}

// Built during static initialisation and given the function that creates the page, so no call here
// is needed.
static const ToolPageRegistration registration(Tool::lorem,
                                               [](QWidget *parent) { return new LoremView(parent); });

} // namespace dexaro
