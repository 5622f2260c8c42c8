#pragma once

#include "app/pages/ToolPage.h"
#include "core/encoding/JwtTools.h"
#include "ui/kit/live/LiveCompute.h"

#include <QDateTime>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace dexaro {

class Hint;
class InputPane;
class OutputPane;
class StatusBanner;
class TextController;
class ValueRow;

// Decodes a JSON Web Token: header and payload as indented JSON, the time
// claims in local time and whether the token has expired. The signature is
// never verified, and the page says so.
class JwtView : public QWidget, public SavableInputs
{
    Q_OBJECT
public:
    explicit JwtView(QWidget *parent = nullptr);

    QMap<QString, SavableField> savableFields() override;

    // Tests fix the clock that the expiry banner compares with.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    TextController *input() const { return m_input; }
    InputPane *inputPane() const { return m_inputPane; }
    StatusBanner *errorBanner() const { return m_errorBanner; }
    StatusBanner *expiryBanner() const { return m_expiryBanner; }
    OutputPane *headerPane() const { return m_header; }
    OutputPane *payloadPane() const { return m_payload; }
    const QList<ValueRow *> &claimRows() const { return m_claimRows; }

private:
    void showResult();

    TextController *m_input;
    InputPane *m_inputPane;
    LiveCompute<DecodedJwt> *m_live;
    StatusBanner *m_errorBanner;
    StatusBanner *m_expiryBanner;
    OutputPane *m_header;
    OutputPane *m_payload;
    QVBoxLayout *m_claimsLayout;
    QList<ValueRow *> m_claimRows;
    std::function<QDateTime()> m_clock = [] { return QDateTime::currentDateTimeUtc(); };
};

} // namespace dexaro
