/*
 * Builds the UUID page: a bar of option controls above an output pane. Every control's signal
 * leads to generate(), which reads the current state straight from the controls, so no separate
 * copy of the options has to be kept in step. The constructor calls it once so that the page opens
 * with a filled list.
 */
#include "ui/encoding_views/UuidView.h"

#include "core/generators/UuidTools.h"
#include "ui/kit/Kit.h"
#include "ui/kit/components/FilledButton.h"

#include <QVBoxLayout>

namespace dexaro {

UuidView::UuidView(QWidget *parent)
    : QWidget(parent)
{
    auto *controls = new ControlBar(this);
    // The order of the labels matters: version() treats index 1 as v7.
    m_version = new Segmented({QStringLiteral("v4 (random)"), QStringLiteral("v7 (time-ordered)")}, 0, this);
    m_version->setObjectName(QStringLiteral("versionChoice"));
    m_count = new CountStepper(QStringLiteral("Count"), 5, 1000, this);
    m_count->setObjectName(QStringLiteral("countStepper"));
    m_uppercase = new CheckLabel(QStringLiteral("Uppercase"), false, this);
    m_uppercase->setObjectName(QStringLiteral("uppercaseCheck"));
    m_hyphens = new CheckLabel(QStringLiteral("Hyphens"), true, this);
    m_hyphens->setObjectName(QStringLiteral("hyphensCheck"));
    m_generate = new FilledButton(QStringLiteral("Generate"), this);
    m_generate->setObjectName(QStringLiteral("generateButton"));
    controls->addControl(m_version);
    controls->addControl(m_count);
    controls->addControl(m_uppercase);
    controls->addControl(m_hyphens);
    controls->addControl(m_generate);

    m_output = new OutputPane(QStringLiteral("UUIDs (v4)"), this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(controls);
    layout->addWidget(m_output, 1);

    // Connected only after all controls and the output pane exist, because generate() reads or
    // writes nearly all of them.
    connect(m_version, &Segmented::activated, this, &UuidView::generate);
    connect(m_count, &CountStepper::valueChanged, this, &UuidView::generate);
    connect(m_uppercase, &CheckLabel::toggled, this, &UuidView::generate);
    connect(m_hyphens, &CheckLabel::toggled, this, &UuidView::generate);
    connect(m_generate, &FilledButton::clicked, this, &UuidView::generate);
    generate();
}

UuidVersion UuidView::version() const
{
    // Any index other than 1, including no selection, counts as v4.
    return m_version->currentIndex() == 1 ? UuidVersion::v7 : UuidVersion::v4;
}

// Replaces the whole list with new values. Toggling Uppercase or Hyphens therefore yields
// different UUIDs, not the previous ones reformatted.
void UuidView::generate()
{
    // Read once, so the title and the list below it agree on the version.
    const UuidVersion chosen = version();
    m_output->setTitle(chosen == UuidVersion::v7 ? QStringLiteral("UUIDs (v7)")
                                                 : QStringLiteral("UUIDs (v4)"));
    m_output->setText(
        UuidTools::generate(m_count->value(), m_hyphens->isChecked(), m_uppercase->isChecked(), chosen)
            .join(QLatin1Char('\n')));
}

static const ToolPageRegistration registration(Tool::uuid,
                                               [](QWidget *parent) { return new UuidView(parent); });

} // namespace dexaro
