#pragma once

#include <QString>
#include <QStringList>

namespace dexaro {

struct PasswordOptions
{
    int length = 20;
    bool lowercase = true;
    bool uppercase = true;
    bool digits = true;
    bool symbols = true;
    bool excludeSimilar = false; // drops "il1Lo0O|" from every set

    // The enabled character sets (lower, upper, digits, symbols), each after
    // the exclusion, as a string of its characters.
    QStringList sets() const;
    // length × log2 of the pool size; 0 for an empty pool.
    double entropyBits() const;

    friend bool operator==(const PasswordOptions &, const PasswordOptions &) = default;
};

class PasswordGenerator
{
public:
    // A password drawn uniformly from the pool with at least one character of
    // every enabled set. Throws ToolException when no set is enabled or the
    // length is below the number of sets.
    static QString generate(const PasswordOptions &options);
    // "Weak", "Fair", "Strong" or "Very strong".
    static QString strength(double entropyBits);
};

} // namespace dexaro
