#pragma once

#include <QString>

namespace dexaro::jsonsamples {

// The document the formatter, validator and viewer offer as their sample.
inline QString document()
{
    return QStringLiteral(
        R"({"name":"Dexaro","version":1.0,"tags":["json","tools"],"nested":{"active":true,"count":null}})");
}

} // namespace dexaro::jsonsamples
