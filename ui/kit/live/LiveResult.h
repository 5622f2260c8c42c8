#pragma once

#include <QString>

#include <optional>

namespace dexaro {

// What a live computation currently has to show. While `busy`, the previous
// value and error stay so the page does not flash empty.
template <typename T> struct LiveResult
{
    std::optional<T> value;
    std::optional<QString> error;
    bool busy = false;

    bool isEmpty() const { return !value && !error && !busy; }
    // The error a page shows: only once the computation has settled.
    bool showsError() const { return error.has_value() && !busy; }
};

} // namespace dexaro
