/*
 * Checks and creates password hashes. New hashes are Argon2id strings from libsodium, while old
 * decimal hashes are still accepted by verifyPassword, which then sets needsRehash for the caller.
 */
#include "foundation/PasswordHash.h"

#include <sodium.h>
#include <stdexcept>

namespace drav {

namespace {

void ensureSodium()
{
    // Initialised once per process on first use; if that failed, every later call throws too.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium could not be initialised");
}

// The Windows-1252 code of a character; characters the code page lacks become "?", as Windows converts them.
int windows1252Code(QChar ch)
{
    const char16_t u = ch.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    static const char16_t high[32] = { 0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6,
        0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013,
        0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178 };
    // The table's index is the code's offset from 0x80; zero entries hold no character and are
    // skipped.
    for (int i = 0; i < 32; ++i) {
        if (high[i] != 0 && high[i] == u)
            return 0x80 + i;
    }
    return '?';
}

} // namespace

qint32 legacyPasswordHash(const QString& password)
{
    qint32 hash = 0;
    for (const QChar ch : password)
        hash = (windows1252Code(ch) + hash * 127) % 16908799;
    return hash;
}

QString hashPassword(const QString& password)
{
    ensureSodium();
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
            crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw std::runtime_error("out of memory while hashing a password");
    // The encoded hash in out is ASCII and null-terminated.
    return QString::fromLatin1(out);
}

bool isModernHash(const QString& stored)
{
    return stored.startsWith(QLatin1String("$argon2"));
}

PasswordCheck verifyPassword(const QString& stored, const QString& password)
{
    PasswordCheck check;
    if (isModernHash(stored)) {
        ensureSodium();
        const QByteArray hash = stored.toLatin1();
        const QByteArray utf8 = password.toUtf8();
        check.accepted = crypto_pwhash_str_verify(
                             hash.constData(), utf8.constData(), static_cast<unsigned long long>(utf8.size()))
            == 0;
        return check;
    }
    bool isNumber = false;
    const qint64 legacy = stored.trimmed().toLongLong(&isNumber);
    // A stored value that is not a whole number, or that does not match, leaves both flags false.
    if (isNumber && legacy == legacyPasswordHash(password)) {
        check.accepted = true;
        check.needsRehash = true;
    }
    return check;
}

QString generatePassword(int length)
{
    ensureSodium();
    // No look-alike characters (0/O, 1/l/I), so a printed password can be typed back.
    static const char alphabet[] = "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    const quint32 size = sizeof(alphabet) - 1;
    QString out;
    for (int i = 0; i < length; ++i)
        out += QLatin1Char(alphabet[randombytes_uniform(size)]);
    return out;
}

} // namespace drav
