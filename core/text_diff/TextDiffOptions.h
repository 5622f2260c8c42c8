#pragma once

namespace dexaro {

// What two lines may differ in and still count as the same line.
struct TextDiffOptions
{
    bool ignoreWhitespace = false;  // every white-space character, anywhere in the line
    bool ignoreCase = false;        // compared case-folded
    bool ignoreLineEndings = false; // LF, CRLF and a missing final line break alike

    bool any() const { return ignoreWhitespace || ignoreCase || ignoreLineEndings; }
    bool operator==(const TextDiffOptions &) const = default;
};

} // namespace dexaro
