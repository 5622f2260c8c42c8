/*
 * Decodes the token as it is edited and spreads the result over two banners, two JSON panes and a
 * row for each claim. A text change reaches m_live, whose resultChanged signal runs showResult(),
 * and that method redraws the page from the one current result. The constructor calls it once at
 * the end, when the widgets it writes to exist.
 */
#include "ui/encoding_views/JwtView.h"

#include "core/json/JsonSyntax.h"
#include "ui/encoding_views/JwtTokens.h"
#include "ui/kit/Kit.h"

#include <QVBoxLayout>

namespace dexaro {

namespace {

constexpr int inputHeight = 150;
constexpr int claimLabelWidth = 90;

TokenList jsonTokens(const QString &text)
{
    return JsonSyntax::tokenize(text);
}

} // namespace

JwtView::JwtView(QWidget *parent)
    : QWidget(parent)
    , m_input(new TextController(this))
{
    m_inputPane = new InputPane(QStringLiteral("Token"), m_input, JwtTools::sampleToken(), this);
    m_inputPane->setFixedHeight(inputHeight);
    m_inputPane->editor()->setTokenizer(&JwtTokens::of);

    m_errorBanner = new StatusBanner(QString(), true, this);
    m_errorBanner->setObjectName(QStringLiteral("errorBanner"));
    m_expiryBanner = new StatusBanner(QString(), false, this);
    m_expiryBanner->setObjectName(QStringLiteral("expiryBanner"));

    m_header = new OutputPane(QStringLiteral("Header"), this);
    m_payload = new OutputPane(QStringLiteral("Payload"), this);
    m_header->setTokenizer(jsonTokens);
    m_payload->setTokenizer(jsonTokens);
    auto *split = new AdaptiveSplit(m_header, m_payload, this);

    m_claimsLayout = new QVBoxLayout;
    m_claimsLayout->setContentsMargins(0, 0, 0, 0);
    m_claimsLayout->setSpacing(4);
    auto *notice = new Hint(
        QStringLiteral("The signature is not verified. Decoding doesn't prove that a token is authentic."),
        this);
    notice->setWordWrap(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(m_inputPane);
    layout->addWidget(m_errorBanner);
    layout->addWidget(m_expiryBanner);
    layout->addWidget(split, 1);
    layout->addLayout(m_claimsLayout);
    layout->addWidget(notice);

    // Tokens are small; a huge paste still decodes on a worker, not here.
    m_live = new LiveCompute<DecodedJwt>(
        LiveComputeBase::Sources{m_input},
        firstInput([](const QString &token) { return JwtTools::decode(token); }), this);
    connect(m_live, &LiveComputeBase::resultChanged, this, &JwtView::showResult);
    showResult();
}

void JwtView::showResult()
{
    const LiveResult<DecodedJwt> &result = m_live->result();
    m_header->setBusy(result.busy);
    m_payload->setBusy(result.busy);
    // The previous token's texts, banners and claim rows stay in place until the new result is
    // ready.
    if (result.busy)
        return;

    // Without a value an empty DecodedJwt is used, so the panes, the expiry banner and the claims
    // of the previous token are cleared instead of standing beside an error.
    const DecodedJwt decoded = result.value.value_or(DecodedJwt{});
    m_errorBanner->setVisible(result.showsError());
    if (result.showsError())
        m_errorBanner->setMessage(*result.error, true);
    m_header->setText(decoded.header);
    m_payload->setText(decoded.payload);

    m_expiryBanner->setVisible(decoded.expires.has_value());
    if (decoded.expires) {
        // The clock is read once, so the test and the relative time cannot disagree around the
        // moment of expiry. A token that expires exactly now does not count as expired yet.
        const QDateTime now = m_clock();
        const bool expired = *decoded.expires < now;
        m_expiryBanner->setMessage((expired ? QStringLiteral("Expired ") : QStringLiteral("Expires ")) +
                                       JwtTools::relativeTime(*decoded.expires, now),
                                   expired);
    }

    // The number and names of the claims vary by token, so the rows are rebuilt. Deleting a widget
    // also takes it out of its layout; the list must be cleared next, as its pointers are dangling
    // by then.
    qDeleteAll(m_claimRows);
    m_claimRows.clear();
    for (const JwtClaim &claim : decoded.claims) {
        auto *row = new ValueRow(claim.name, JwtTools::formatLocal(claim.time), claimLabelWidth, this);
        row->setObjectName(claim.name);
        m_claimRows.append(row);
        m_claimsLayout->addWidget(row);
    }
}

QMap<QString, SavableField> JwtView::savableFields()
{
    return {{QStringLiteral("input"), m_input->savable()}};
}

static const ToolPageRegistration registration(Tool::jwt,
                                               [](QWidget *parent) { return new JwtView(parent); });

} // namespace dexaro
