#pragma once

#include <QString>

#include <exception>

namespace dexaro {

// The one error type of tool logic. `message` is a finished sentence that is
// shown to the user unchanged.
class ToolException : public std::exception
{
public:
    explicit ToolException(QString message);

    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// Turns whatever a computation threw into one line for the user.
QString errorMessage(const std::exception_ptr &error);

} // namespace dexaro
