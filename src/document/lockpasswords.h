// Lock passwords of a project: normalising, salted slow hashing (PBKDF2-HMAC-SHA256), checking an
// entered password against what the document stores, and upgrading plain texts of older files.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// Prefix of a stored hash; anything else that is not blank is a plain text of an older file.
inline const QString LockPasswordHashScheme = QStringLiteral("$pbkdf2-sha256$");
// Iterations of new hashes; the count is kept inside every stored hash.
constexpr int32_t LockPasswordIterations = 100000;

// The password as it is compared: trimmed of blanks and in capitals.
QString NormaliseLockPassword(const QString &password);

// True when the stored value sets the lock (it is not blank).
bool IsLockPasswordSet(const QString &stored);
// True when the stored value is a hash made by HashLockPassword.
bool IsLockPasswordHash(const QString &stored);

// "$pbkdf2-sha256$<iterations>$<salt>$<key>" (salt and key in base 64) of the normalised
// password with a fresh random salt; "" for a blank password (the lock is not set).
QString HashLockPassword(const QString &password);

// True when the entered password (normalised) is the one the stored value was made from. A
// stored plain text of an older file is compared normalised; a blank stored value or a
// damaged hash matches nothing.
bool LockPasswordMatches(const QString &stored, const QString &entered);

// What the record keeps for a value read from a document: a hash as it is, "" for blank, and
// the hash of a plain text written by an older version.
QString UpgradeStoredLockPassword(const QString &stored);

// PBKDF2 with HMAC-SHA256 (RFC 8018), `length` bytes of key.
QByteArray DeriveKeyPbkdf2Sha256(const QByteArray &password, const QByteArray &salt,
                                 int32_t iterations, int32_t length);
