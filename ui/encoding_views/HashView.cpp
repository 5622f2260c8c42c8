#include "ui/encoding_views/HashView.h"

#include "ui/kit/Kit.h"

#include <QVBoxLayout>

namespace dexaro {

HashView::HashView(QWidget *parent)
    : QWidget(parent)
    , m_input(new TextController(this))
{
    m_pane = new InputPane(QStringLiteral("Input string"), m_input,
                           QStringLiteral("The quick brown fox jumps over the lazy dog"), this);

    // Hashing a paste of many megabytes takes a moment: large texts are
    // hashed on a worker so typing never stalls.
    m_live = new LiveCompute<QList<NamedDigest>>(
        LiveComputeBase::Sources{m_input},
        firstInput([](const QString &text) { return HashTools::digests(text); }), this);
    connect(m_live, &LiveComputeBase::resultChanged, this, &HashView::showDigests);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(m_pane, 1);
    for (const HashTools::Algorithm &algorithm : HashTools::algorithms()) {
        auto *row = new ValueRow(algorithm.name, QString(), 80, this);
        row->setObjectName(algorithm.name);
        m_rows.append(row);
        layout->addWidget(row);
    }
}

void HashView::showDigests()
{
    const LiveResult<QList<NamedDigest>> &result = m_live->result();
    // An empty text shows empty rows, not the digests of nothing.
    const bool empty = m_input->isEmpty() || !result.value;
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        m_rows[i]->setValue(empty ? QString() : result.value->value(i).hex);
}

QMap<QString, SavableField> HashView::savableFields()
{
    return {{QStringLiteral("input"), m_input->savable()}};
}

static const ToolPageRegistration registration(Tool::hash,
                                               [](QWidget *parent) { return new HashView(parent); });

} // namespace dexaro
