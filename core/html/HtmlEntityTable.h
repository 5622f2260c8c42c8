#pragma once

#include <span>

namespace dexaro {

// One named character reference: its name as written after "&" (with the
// final ";" where it has one) and the one or two code points it stands for.
struct HtmlEntity
{
    const char *name;
    char32_t first;
    char32_t second; // 0 when the name stands for one code point
};

// Every name HTML knows, sorted by their bytes (generated, see
// scripts/generate_html_entities.py).
std::span<const HtmlEntity> htmlEntityTable();

} // namespace dexaro
