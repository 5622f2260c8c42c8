#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

typedef struct _xmlDoc xmlDoc;
typedef struct _xmlError xmlError;

namespace dexaro::xmllibrary {

// Sets libxml2 up once per process, from whichever thread comes first: its
// parser tables, and an entity loader that refuses every outside resource
// (files, URLs, catalogs), so no DTD, entity or schema import is ever read.
void ensureInitialised();

// The parse options of every document: no network, no DTD loading or
// defaulted attributes, entities kept as references, no XInclude, the
// library's size limits on, and no error printing.
int safeParseOptions();

struct DocumentDeleter
{
    void operator()(xmlDoc *document) const;
};
using Document = std::unique_ptr<xmlDoc, DocumentDeleter>;

// Parses `xml` (read as UTF-8 whatever its declaration names). Throws
// ToolException "{what}{message} at line L, column C" when it is not
// well-formed; `what` prefixes the message, e.g. "Schema: ".
Document parse(const QString &xml, const QString &what = {});

// "{message} at line L, column C" for one libxml2 error (no column when
// the library gives none).
QString describe(const xmlError *error);

} // namespace dexaro::xmllibrary
