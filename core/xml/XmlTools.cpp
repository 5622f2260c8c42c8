/*
 * Parses XML with libxml2, then writes it back as text or checks it against a schema. Formatting
 * and minifying share one path: the parsed tree goes to writeXml with the declaration cut from the
 * source text, and leaving out the indent is what makes it minify. Validation parses the document
 * before the schema, so a malformed document is reported ahead of a faulty schema. During schema
 * work libxml2 reports problems to collect, which fills an Errors on the caller's stack.
 */
#include "core/xml/XmlTools.h"

#include "core/errors/ToolException.h"
#include "core/xml/XmlLibrary.h"
#include "core/xml/XmlWriter.h"

#include <libxml/xmlschemas.h>

#include <memory>

namespace dexaro {
namespace {

struct Errors
{
    QStringList lines;
    qsizetype more = 0;
};

// Callback for libxml2; `data` is the Errors registered along with it. Warnings are dropped, so
// they neither fill the list nor make readSchema throw.
void collect(void *data, xmlErrorPtr error)
{
    auto *errors = static_cast<Errors *>(data);
    if (!error || error->level < XML_ERR_ERROR)
        return;
    // Caps the list but keeps counting: 53 errors leave 50 lines and `more` at 3.
    if (errors->lines.size() < XmlTools::maxErrors)
        errors->lines.append(xmllibrary::describe(error));
    else
        ++errors->more;
}

struct SchemaParserDeleter
{
    void operator()(xmlSchemaParserCtxt *context) const { xmlSchemaFreeParserCtxt(context); }
};
struct SchemaDeleter
{
    void operator()(xmlSchema *schema) const { xmlSchemaFree(schema); }
};
struct ValidatorDeleter
{
    void operator()(xmlSchemaValidCtxt *context) const { xmlSchemaFreeValidCtxt(context); }
};

// A schema and the document it was read from, which it may point into.
struct Schema
{
    // Declared first so that it is destroyed last, after the schema that may point into it.
    xmllibrary::Document document;
    std::unique_ptr<xmlSchema, SchemaDeleter> schema;
};

Schema readSchema(const QString &xsd)
{
    // Parsed as a document first, with the same safe options, so its faults
    // read like the document's.
    Schema result{xmllibrary::parse(xsd, QStringLiteral("Schema: ")), nullptr};
    std::unique_ptr<xmlSchemaParserCtxt, SchemaParserDeleter> parser(
        xmlSchemaNewDocParserCtxt(result.document.get()));
    if (!parser)
        throw ToolException(QStringLiteral("The schema reader could not be started."));
    Errors errors;
    xmlSchemaSetParserStructuredErrors(parser.get(), collect, &errors);
    result.schema.reset(xmlSchemaParse(parser.get()));
    // One collected error is enough to refuse the schema, even if xmlSchemaParse returned one.
    if (!result.schema || !errors.lines.isEmpty())
        throw ToolException(QStringLiteral("Schema: ") +
                            (errors.lines.isEmpty() ? QStringLiteral("The schema is not a valid XSD.")
                                                    : errors.lines.first()));
    return result;
}

} // namespace

QString XmlTools::format(const QString &xml, const XmlFormatOptions &options)
{
    const xmllibrary::Document document = xmllibrary::parse(xml);
    return writeXml(document.get(), xmlDeclaration(xml), options.indent, options.keepComments);
}

QString XmlTools::minify(const QString &xml, bool keepComments)
{
    const xmllibrary::Document document = xmllibrary::parse(xml);
    return writeXml(document.get(), xmlDeclaration(xml), std::nullopt, keepComments);
}

void XmlTools::checkWellFormed(const QString &xml)
{
    xmllibrary::parse(xml);
}

XmlValidation XmlTools::validate(const QString &xml, const QString &xsd)
{
    const xmllibrary::Document document = xmllibrary::parse(xml);
    const Schema schema = readSchema(xsd);
    std::unique_ptr<xmlSchemaValidCtxt, ValidatorDeleter> validator(
        xmlSchemaNewValidCtxt(schema.schema.get()));
    if (!validator)
        throw ToolException(QStringLiteral("The schema validator could not be started."));
    Errors errors;
    xmlSchemaSetValidStructuredErrors(validator.get(), collect, &errors);
    const int result = xmlSchemaValidateDoc(validator.get(), document.get());
    XmlValidation validation;
    // Zero is the only success code; a positive error code and the negative one for an internal
    // failure both count as invalid.
    validation.valid = result == 0;
    validation.errors = errors.lines;
    if (errors.more > 0)
        validation.errors.append(QStringLiteral("… and %1 more").arg(errors.more));
    // Gives an invalid result at least one line, also when libxml2 failed without reporting an
    // error.
    if (!validation.valid && validation.errors.isEmpty())
        validation.errors.append(QStringLiteral("The document does not match the schema."));
    return validation;
}

} // namespace dexaro
