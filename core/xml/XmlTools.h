#pragma once

#include <QString>
#include <QStringList>

namespace dexaro {

struct XmlFormatOptions
{
    QString indent = QStringLiteral("  "); // two or four spaces or a tab
    bool keepComments = true;
};

// The outcome of checking a document against a schema.
struct XmlValidation
{
    bool valid = false;
    QStringList errors; // "{message} at line L, column C", in document order
};

// Formatting, minifying and validating XML on libxml2. Nothing outside the
// given texts is ever read: no DTD or external entity is loaded, no network
// or file is touched (a schema cannot import or include either), and
// entities are kept as references instead of being expanded. Text content
// is kept exactly: mixed content, CDATA, xml:space="preserve" elements and
// processing instructions are written as they are. Throws ToolException
// with the line and column of a document that is not well-formed.
class XmlTools
{
public:
    XmlTools() = delete;

    static QString format(const QString &xml, const XmlFormatOptions &options = {});
    // Drops the whitespace between elements where it carries no text.
    static QString minify(const QString &xml, bool keepComments = false);
    // Throws when the document is not well-formed or the schema cannot be read.
    static XmlValidation validate(const QString &xml, const QString &xsd);
    // Throws when the document is not well-formed.
    static void checkWellFormed(const QString &xml);

    // Errors listed by validate(), at most.
    static constexpr int maxErrors = 50;
};

} // namespace dexaro
