// SHA-256 through OpenSSL's libcrypto, which uses the processor's SHA instructions where it has
// them (several times faster than a portable implementation on the same core).
#pragma once

#include <QByteArray>
#include <QString>

struct evp_md_ctx_st;

namespace snv {

class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256 &) = delete;
    Sha256 &operator=(const Sha256 &) = delete;

    void add(const char *data, qint64 length);
    // The digest as 64 lower-case hex digits; the object starts again afterwards.
    QString hex();

    static QString of(const QByteArray &bytes);

private:
    evp_md_ctx_st *m_ctx;
};

} // namespace snv
