// Lock password hashing and checking.
#include "document/lockpasswords.h"

#include "core/activitylog.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QStringList>

namespace {

// Length of the random salt given to each new hash. It is a multiple of 4 because HashLockPassword
// fills it in 32-bit words: 16 bytes are 4 words. Decode accepts any stored salt of 8 bytes or
// more.
constexpr int32_t SaltBytes = 16;
// Equal to the SHA-256 output size, so one PBKDF2 block gives the whole key. Decode refuses a
// stored key of any other length.
constexpr int32_t KeyBytes = 32;
// A stored count above this is taken as damage: the file would otherwise set what each check
// costs (millions of rounds freeze the program for most of a minute per check).
constexpr int32_t MaxIterations = 2 * LockPasswordIterations;

// Builds the form that Decode splits back: the scheme, the count, '$', the base-64 salt, '$', the
// base-64 key. A new hash made with 100000 rounds starts "$pbkdf2-sha256$100000$".
QString Encode(int32_t iterations, const QByteArray &salt, const QByteArray &key)
{
    return LockPasswordHashScheme + QString::number(iterations) + QLatin1Char('$') +
           QString::fromLatin1(salt.toBase64()) + QLatin1Char('$') +
           QString::fromLatin1(key.toBase64());
}

// Parts of a stored hash; false when it is damaged.
bool Decode(const QString &stored, int32_t &iterations, QByteArray &salt, QByteArray &key)
{
    // Trimmed so that blanks around a stored value do not break the prefix test or the split.
    const QString text = stored.trimmed();
    if (!text.startsWith(LockPasswordHashScheme))
        return false;
    // After the prefix, exactly three parts must remain: count, salt and key. Base 64 never uses
    // '$', so the split cannot cut inside the salt or the key.
    const QStringList parts = text.mid(LockPasswordHashScheme.size()).split(QLatin1Char('$'));
    if (parts.size() != 3)
        return false;
    bool ok = false;
    iterations = parts[0].toInt(&ok);
    // A count that is not a number, or is zero or negative, makes the hash damaged.
    if (!ok || iterations < 1)
        return false;
    // Any count above 200000 is logged and refused. LockPasswordMatches then returns false without
    // running the rounds.
    if (iterations > MaxIterations) {
        LogLine(QStringLiteral("Lock password hash refused: ") + parts[0] +
                QStringLiteral(" iterations (at most ") + QString::number(MaxIterations) +
                QStringLiteral(")"));
        return false;
    }
    // Because of AbortOnBase64DecodingErrors, a bad character makes the result false rather than
    // being skipped.
    const auto s = QByteArray::fromBase64Encoding(parts[1].toLatin1(),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    const auto k = QByteArray::fromBase64Encoding(parts[2].toLatin1(),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    // A cut key would match far too easily: only whole keys count.
    if (!s || !k || s.decoded.size() < 8 || k.decoded.size() != KeyBytes)
        return false;
    // The outputs are written only once every check has passed.
    salt = s.decoded;
    key = k.decoded;
    return true;
}

// Compares without stopping at the first difference.
bool SameBytes(const QByteArray &a, const QByteArray &b)
{
    // Unequal lengths fail at once. Only the contents are compared at even cost.
    if (a.size() != b.size())
        return false;
    // Each byte pair's XOR is ORed in, and the loop always visits every byte. So the time depends
    // on the length, not on where the first difference is.
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

} // namespace

// For example, " secret " and "SECRET" both normalise to "SECRET".
QString NormaliseLockPassword(const QString &password)
{
    return password.trimmed().toUpper();
}

bool IsLockPasswordSet(const QString &stored)
{
    return !stored.trimmed().isEmpty();
}

// True only when Decode accepts the value. A value that has the prefix but is damaged gives false
// here.
bool IsLockPasswordHash(const QString &stored)
{
    int32_t iterations = 0;
    QByteArray salt, key;
    return Decode(stored, iterations, salt, key);
}

// Each block is the XOR of U1 to Uc, where U1 = HMAC(password, salt + block index) and each later
// U is the HMAC of the one before. Returns empty when the count or the length is below 1.
QByteArray DeriveKeyPbkdf2Sha256(const QByteArray &password, const QByteArray &salt,
                                 int32_t iterations, int32_t length)
{
    QByteArray out;
    if (iterations < 1 || length < 1)
        return out;
    // The password is the HMAC key, set once; reset() clears only the data fed in.
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    // One 32-byte block is made per pass. A length of 32 needs one pass; a length of 40 needs two,
    // and the 64 bytes are cut to 40 on return.
    for (quint32 block = 1; out.size() < length; ++block) {
        // The block number as 4 big-endian bytes: block 1 is 00 00 00 01.
        QByteArray index(4, '\0');
        index[0] = char((block >> 24) & 0xff);
        index[1] = char((block >> 16) & 0xff);
        index[2] = char((block >> 8) & 0xff);
        index[3] = char(block & 0xff);
        mac.reset();
        mac.addData(salt);
        mac.addData(index);
        QByteArray u = mac.result();
        QByteArray t = u;
        // With a count of 1 this loop does not run, and the block is U1 alone.
        for (int32_t i = 1; i < iterations; ++i) {
            mac.reset();
            mac.addData(u);
            u = mac.result();
            for (qsizetype j = 0; j < t.size(); ++j)
                t[j] = char(t[j] ^ u[j]);
        }
        out += t;
    }
    return out.left(length);
}

QString HashLockPassword(const QString &password)
{
    const QString normal = NormaliseLockPassword(password);
    if (normal.isEmpty())
        return QString();
    QByteArray salt(SaltBytes, '\0');
    // Four 32-bit words from the system generator fill the 16 salt bytes.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()),
                                          SaltBytes / int(sizeof(quint32)));
    const QByteArray key =
        DeriveKeyPbkdf2Sha256(normal.toUtf8(), salt, LockPasswordIterations, KeyBytes);
    // The count is kept in the hash, so changing LockPasswordIterations later leaves older hashes
    // checkable.
    return Encode(LockPasswordIterations, salt, key);
}

bool LockPasswordMatches(const QString &stored, const QString &entered)
{
    // A blank stored value matches nothing, not even a blank entry.
    if (!IsLockPasswordSet(stored))
        return false;
    const QString normal = NormaliseLockPassword(entered);
    if (normal.isEmpty())
        return false;
    int32_t iterations = 0;
    QByteArray salt, key;
    // Derives a key from the entry with the stored salt and count, at the stored key's length, and
    // compares it with the stored key.
    if (Decode(stored, iterations, salt, key))
        return SameBytes(
            DeriveKeyPbkdf2Sha256(normal.toUtf8(), salt, iterations, int32_t(key.size())), key);
    // A value with the prefix that Decode refused is never compared as text, so typing the stored
    // text itself cannot match.
    if (stored.trimmed().startsWith(LockPasswordHashScheme))
        return false; // a damaged hash is never a plain text
    // Plain text of an older file: both sides are normalised, so stored " abc " matches entered
    // "ABC".
    return SameBytes(NormaliseLockPassword(stored).toUtf8(), normal.toUtf8());
}

// Blank gives "". A value with the prefix is kept trimmed even when damaged, so it still matches
// nothing. Plain text is hashed with a fresh salt, so each call gives a different string.
QString UpgradeStoredLockPassword(const QString &stored)
{
    if (!IsLockPasswordSet(stored))
        return QString();
    if (stored.trimmed().startsWith(LockPasswordHashScheme))
        return stored.trimmed();
    return HashLockPassword(stored);
}
