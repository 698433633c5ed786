/*
 * Wraps libsodium's Argon2id string hashing. hashPassword produces a self-describing encoded hash,
 * and verifyPassword checks a password against one. isPasswordHash recognises the encoded form by
 * its prefix. Each entry point first makes sure libsodium is initialised once per process.
 */
#include "passwordhash.h"

#include <sodium.h>
#include <stdexcept>

namespace snv::app {

namespace {
void initSodium()
{
    // The function-local static runs sodium_init only once; a failure is remembered, and every
    // later call throws again.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium could not be initialised");
}
} // namespace

QString hashPassword(const QString &password, HashCost cost)
{
    initSodium();
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // Light keeps opening a data set quick where the secret only guards the engine's files.
    const unsigned long long ops =
        cost == HashCost::Light ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
    // Light uses the minimum operation count and 1 MiB of memory; Interactive uses libsodium's
    // interactive limits for both.
    const size_t mem = cost == HashCost::Light ? 1u << 20 : crypto_pwhash_MEMLIMIT_INTERACTIVE;
    if (crypto_pwhash_str_alg(out, utf8.constData(), utf8.size(), ops, mem, crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    // The encoded hash is null-terminated ASCII, so Latin-1 conversion keeps it intact.
    return QString::fromLatin1(out);
}

bool verifyPassword(const QString &encodedHash, const QString &password)
{
    initSodium();
    const QByteArray hash = encodedHash.toLatin1();
    const QByteArray utf8 = password.toUtf8();
    // Cost and salt are read back from the encoded hash, so hashes made at either cost verify
    // here; a malformed hash gives false.
    return crypto_pwhash_str_verify(hash.constData(), utf8.constData(), utf8.size()) == 0;
}

bool isPasswordHash(const QString &text)
{
    // Both the Argon2id and Argon2i prefixes count as hashes.
    return text.startsWith(QLatin1String("$argon2id$")) || text.startsWith(QLatin1String("$argon2i$"));
}

} // namespace snv::app
