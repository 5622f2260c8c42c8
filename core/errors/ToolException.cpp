/*
 * Holds the user-facing error in two encodings, so that what() can return a pointer without
 * allocating, and turns a captured exception into a message.
 */
#include "core/errors/ToolException.h"

#include <new>
#include <stdexcept>

namespace dexaro {

ToolException::ToolException(QString message)
    : m_message(std::move(message))
    , m_utf8(m_message.toUtf8())
{}

QString errorMessage(const std::exception_ptr &error)
{
    if (!error)
        return QString();
    // Rethrowing is how the type is recovered. The specific handlers must precede std::exception,
    // their base class, or it would catch them first.
    try {
        std::rethrow_exception(error);
    } catch (const ToolException &e) {
        return e.message();
    } catch (const std::bad_alloc &) {
        return QStringLiteral("Out of memory.");
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error.");
    }
}

} // namespace dexaro
