#include "core/xml/XmlLibrary.h"

#include "core/errors/ToolException.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <mutex>

namespace dexaro::xmllibrary {
namespace {

xmlParserInputPtr refuseOutsideResource(const char *, const char *, xmlParserCtxtPtr context)
{
    // Reported like a missing file, so the document names what it wanted.
    if (context)
        context->errNo = XML_IO_NETWORK_ATTEMPT;
    return nullptr;
}

// The first error of a parse: libxml2 goes on after a fault and its last
// error is often a consequence ("Premature end of data").
void keepFirstError(void *data, xmlErrorPtr error)
{
    auto *context = static_cast<xmlParserCtxtPtr>(data);
    auto *first = context ? static_cast<QString *>(context->_private) : nullptr;
    if (first && first->isEmpty() && error && error->level >= XML_ERR_ERROR)
        *first = describe(error);
}

} // namespace

void ensureInitialised()
{
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        xmlSetExternalEntityLoader(refuseOutsideResource);
    });
}

int safeParseOptions()
{
    return XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
}

void DocumentDeleter::operator()(xmlDoc *document) const
{
    xmlFreeDoc(document);
}

QString describe(const xmlError *error)
{
    if (!error || !error->message)
        return QStringLiteral("The XML is not well-formed.");
    QString message = QString::fromUtf8(error->message).trimmed();
    if (!message.isEmpty())
        message[0] = message[0].toUpper();
    if (message.endsWith(QLatin1Char('.')))
        message.chop(1);
    if (error->line > 0) {
        message += QStringLiteral(" at line %1").arg(error->line);
        // Parser errors carry their column in int2.
        if ((error->domain == XML_FROM_PARSER || error->domain == XML_FROM_NAMESPACE) && error->int2 > 0)
            message += QStringLiteral(", column %1").arg(error->int2);
    }
    return message;
}

Document parse(const QString &xml, const QString &what)
{
    ensureInitialised();
    const QByteArray utf8 = xml.toUtf8();
    xmlParserCtxtPtr context = xmlNewParserCtxt();
    if (!context)
        throw ToolException(QStringLiteral("The XML reader could not be started."));
    QString firstError;
    context->_private = &firstError;
    context->sax->serror = keepFirstError;
    // The text is already decoded: read it as UTF-8 whatever it declares.
    Document document(xmlCtxtReadMemory(context, utf8.constData(), int(utf8.size()), "input.xml", "UTF-8",
                                        safeParseOptions()));
    // Namespace faults (an undeclared prefix) leave a document well-formed for
    // XML 1.0 only; the tools refuse them like any other fault.
    const bool wellFormed = document && context->wellFormed && context->nsWellFormed;
    const QString message =
        wellFormed ? QString() : (firstError.isEmpty() ? describe(xmlCtxtGetLastError(context)) : firstError);
    xmlFreeParserCtxt(context);
    if (!wellFormed)
        throw ToolException(what + message);
    return document;
}

} // namespace dexaro::xmllibrary
