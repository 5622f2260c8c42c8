/*
 * Draws passwords from the character sets enabled in a PasswordOptions and rates them by entropy.
 * Both generate() and entropyBits() build their pool from sets(), so leaving out similar
 * characters changes the drawing and the rating alike. generate() checks the options first, then
 * draws complete passwords until one contains a character of every enabled set.
 */
#include "core/generators/PasswordGenerator.h"

#include "core/errors/ToolException.h"
#include "core/generators/SecureRandom.h"

#include <QList>

#include <cmath>

namespace dexaro {

namespace {

QString without(QString set, bool excludeSimilar)
{
    if (excludeSimilar) {
        for (const QChar c : QStringLiteral("il1Lo0O|"))
            set.remove(c);
    }
    return set;
}

} // namespace

QStringList PasswordOptions::sets() const
{
    QStringList list;
    if (lowercase)
        list.append(without(QStringLiteral("abcdefghijklmnopqrstuvwxyz"), excludeSimilar));
    if (uppercase)
        list.append(without(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), excludeSimilar));
    if (digits)
        list.append(without(QStringLiteral("0123456789"), excludeSimilar));
    if (symbols)
        list.append(without(QStringLiteral("!@#$%^&*()-_=+[]{};:,.<>?/|~"), excludeSimilar));
    return list;
}

double PasswordOptions::entropyBits() const
{
    // The four full sets hold 26 + 26 + 10 + 28 = 90 characters, about 6.49 bits each, so the
    // default length of 20 gives about 130 bits.
    const qsizetype poolSize = sets().join(QString()).size();
    return poolSize == 0 ? 0.0 : length * std::log2(double(poolSize));
}

QString PasswordGenerator::generate(const PasswordOptions &options)
{
    const QStringList sets = options.sets();
    if (sets.isEmpty())
        throw ToolException(QStringLiteral("Select at least one character type."));
    // Without this check the loop below would never end: three characters can't cover four sets.
    if (options.length < sets.size())
        throw ToolException(
            QStringLiteral("Length must be at least %1 to include every selected type.").arg(sets.size()));

    // Which set each pool character belongs to, so a draw can be checked.
    QString pool;
    // Runs parallel to the pool and holds positions in the list of enabled sets. With only
    // lower-case letters and digits on, entries 0 to 25 are 0 and entries 26 to 35 are 1.
    QList<int> setOf;
    for (int i = 0; i < sets.size(); ++i) {
        pool += sets[i];
        setOf.append(QList<int>(sets[i].size(), i));
    }

    QString password(options.length, Qt::Uninitialized);
    for (;;) {
        // Rejection sampling keeps every acceptable password equally likely.
        quint32 seenSets = 0;
        for (int i = 0; i < options.length; ++i) {
            const quint32 index = SecureRandom::below(quint32(pool.size()));
            password[i] = pool[index];
            seenSets |= 1u << setOf[index];
        }
        // Four sets need the mask 15. A password without digits, set 2, ends at 11 and is drawn
        // again as a whole, because patching in a digit would favour some passwords.
        if (seenSets == (1u << sets.size()) - 1)
            return password;
    }
}

QString PasswordGenerator::strength(double entropyBits)
{
    // Each limit belongs to the higher rating: exactly 40 bits is already "Fair".
    if (entropyBits < 40)
        return QStringLiteral("Weak");
    if (entropyBits < 70)
        return QStringLiteral("Fair");
    if (entropyBits < 110)
        return QStringLiteral("Strong");
    return QStringLiteral("Very strong");
}

} // namespace dexaro
