/*
 * Computes SHA-256 digests through an OpenSSL EVP context that each object owns from construction
 * to destruction. add() feeds bytes into the context, and hex() finalizes the digest, sets the
 * context up again for reuse and returns the digest as hex text; of() runs both steps for a single
 * byte array.
 */
#include "sha256.h"

#include <openssl/evp.h>
#include <stdexcept>

namespace snv {

namespace {

void check(int ok)
{
    if (ok != 1)
        throw std::runtime_error("SHA-256 is not available from libcrypto");
}

} // namespace

Sha256::Sha256() : m_ctx(EVP_MD_CTX_new())
{
    // check() also serves as the null test here, because a false comparison becomes 0 and so
    // throws.
    check(m_ctx != nullptr);
    check(EVP_DigestInit_ex(m_ctx, EVP_sha256(), nullptr));
}

Sha256::~Sha256()
{
    EVP_MD_CTX_free(m_ctx);
}

void Sha256::add(const char *data, qint64 length)
{
    check(EVP_DigestUpdate(m_ctx, data, size_t(length)));
}

QString Sha256::hex()
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    check(EVP_DigestFinal_ex(m_ctx, digest, &length));
    check(EVP_DigestInit_ex(m_ctx, EVP_sha256(), nullptr));
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(digest), int(length)).toHex());
}

QString Sha256::of(const QByteArray &bytes)
{
    Sha256 hash;
    hash.add(bytes.constData(), bytes.size());
    return hash.hex();
}

} // namespace snv
