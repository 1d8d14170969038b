// Tests of lock password hashing and checking.
#include "document/lockpasswords.h"

#include <gtest/gtest.h>

// Both calls ask for 64 bytes, which is two 32-byte HMAC-SHA256 blocks, so the block counter past
// the first block is covered. The two cases use a single iteration and a high iteration count, and
// the outputs are compared as lowercase hex.
TEST(LockPasswords, Pbkdf2MatchesThePublishedSha256Vectors)
{
    // RFC 7914, section 11.
    EXPECT_EQ(DeriveKeyPbkdf2Sha256("passwd", "salt", 1, 64).toHex(),
              QByteArray("55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
                         "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"));
    EXPECT_EQ(DeriveKeyPbkdf2Sha256("Password", "NaCl", 80000, 64).toHex(),
              QByteArray("4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
                         "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d"));
}

TEST(LockPasswords, HashIsSaltedAndComparesTheNormalisedText)
{
    // As the matches below show, the password is compared without its surrounding spaces and
    // without regard to letter case, so " Secret1 " accepts both "secret1" and "  SECRET1".
    const QString a = HashLockPassword(QStringLiteral(" Secret1 "));
    const QString b = HashLockPassword(QStringLiteral("SECRET1"));
    EXPECT_TRUE(a.startsWith(LockPasswordHashScheme));
    EXPECT_TRUE(IsLockPasswordHash(a));
    EXPECT_NE(a, b); // a fresh salt each time
    // The stored form holds no readable copy of the password in any letter case.
    EXPECT_FALSE(a.contains(QStringLiteral("SECRET1"), Qt::CaseInsensitive));
    for (const QString &entered : {QStringLiteral("secret1"), QStringLiteral("  SECRET1")})
        EXPECT_TRUE(LockPasswordMatches(a, entered)) << entered.toStdString();
    // Inner spaces are kept, so "SECRET 1" differs from "SECRET1". An empty entry never matches a
    // real hash.
    for (const QString &entered :
         {QStringLiteral("SECRET2"), QStringLiteral(""), QStringLiteral("SECRET 1")})
        EXPECT_FALSE(LockPasswordMatches(b, entered)) << entered.toStdString();
}

TEST(LockPasswords, BlankMeansNotSetAndDamagedHashesMatchNothing)
{
    EXPECT_EQ(HashLockPassword(QStringLiteral("   ")), QString());
    EXPECT_FALSE(IsLockPasswordSet(QStringLiteral("  ")));
    EXPECT_FALSE(LockPasswordMatches(QString(), QString()));
    EXPECT_EQ(UpgradeStoredLockPassword(QStringLiteral(" ")), QString());

    const QString good = HashLockPassword(QStringLiteral("ABC"));
    // Four damaged forms: a count that is not a number, a count too large for 32 bits, a hash cut
    // short by six characters, and the scheme prefix alone.
    const QString damaged[] = {
        LockPasswordHashScheme + QStringLiteral("x$AAAA$AAAA"),
        LockPasswordHashScheme + QStringLiteral("99999999999$AAAA$AAAA"),
        good.left(good.size() - 6),
        LockPasswordHashScheme,
    };
    for (const QString &d : damaged) {
        EXPECT_FALSE(IsLockPasswordHash(d)) << d.toStdString();
        EXPECT_FALSE(LockPasswordMatches(d, QStringLiteral("ABC"))) << d.toStdString();
        EXPECT_TRUE(IsLockPasswordSet(UpgradeStoredLockPassword(d))); // stays locked
    }
}

TEST(LockPasswords, PlainTextOfAnOlderFileIsComparedAndUpgraded)
{
    // A stored value without the scheme prefix is treated as plain text from an older file and
    // compared with the same trimming and letter-case rule.
    EXPECT_TRUE(LockPasswordMatches(QStringLiteral("OLD1"), QStringLiteral(" old1")));
    EXPECT_FALSE(LockPasswordMatches(QStringLiteral("OLD1"), QStringLiteral("OLD2")));
    const QString upgraded = UpgradeStoredLockPassword(QStringLiteral(" old1 "));
    EXPECT_TRUE(IsLockPasswordHash(upgraded));
    EXPECT_TRUE(LockPasswordMatches(upgraded, QStringLiteral("OLD1")));
    // Upgrading a value that is already a hash returns it unchanged, with no fresh salt, so
    // repeated upgrades are harmless.
    EXPECT_EQ(UpgradeStoredLockPassword(upgraded), upgraded);
}

TEST(LockPasswords, StoredIterationCountAboveTwiceOursMatchesNothing)
{
    // A file sets the count of its own hashes; millions of rounds would freeze every check.
    const QByteArray salt("0123456789abcdef");
    // Builds a stored value by hand as prefix, count, '$', base64 salt, '$', base64 32-byte key,
    // so that the iteration count can be chosen freely.
    const auto stored = [&salt](int32_t iterations) -> QString {
        const QByteArray key = DeriveKeyPbkdf2Sha256("ABC", salt, iterations, 32);
        return LockPasswordHashScheme + QString::number(iterations) + QLatin1Char('$') +
               QString::fromLatin1(salt.toBase64()) + QLatin1Char('$') +
               QString::fromLatin1(key.toBase64());
    };
    const QString accepted = stored(1000);
    EXPECT_TRUE(IsLockPasswordHash(accepted));
    EXPECT_TRUE(LockPasswordMatches(accepted, QStringLiteral("abc")));
    // One round above twice the library's own count is refused outright. The value still counts as
    // set, so the lock stays on.
    const QString refused = stored(2 * LockPasswordIterations + 1);
    EXPECT_FALSE(IsLockPasswordHash(refused));
    EXPECT_FALSE(LockPasswordMatches(refused, QStringLiteral("abc")));
    EXPECT_TRUE(IsLockPasswordSet(UpgradeStoredLockPassword(refused))); // stays locked
}
