#include "Sandbox/tls/Authority.h"

#include "Platform/system/Error.h"
#include "Sandbox/base/Files.h"

#include <QFile>
#include <QRandomGenerator>

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <memory>

namespace vantorel::sandbox {
namespace {

constexpr int kValidDays = 3650;

template <class T>
using Owned = std::unique_ptr<T, void (*)(T*)>;

void check(bool succeeded)
{
    if (!succeeded)
        throw Error(QString("Cannot make a certificate: ") + ERR_reason_error_string(ERR_get_error()));
}

struct Identity {
    Owned<EVP_PKEY> key{EVP_EC_gen("P-256"), EVP_PKEY_free};
    Owned<X509> certificate{X509_new(), X509_free};
};

using Extensions = std::initializer_list<std::pair<int, QByteArray>>;

void certify(const Identity& subject, const QByteArray& name, const Identity& issuer, Extensions extensions)
{
    X509* certificate = subject.certificate.get();
    check(subject.key && certificate && X509_set_version(certificate, X509_VERSION_3)
          && ASN1_INTEGER_set_uint64(X509_get_serialNumber(certificate),
                                     QRandomGenerator::system()->generate64())
          && X509_time_adj_ex(X509_getm_notBefore(certificate), -1, 0, nullptr)
          && X509_time_adj_ex(X509_getm_notAfter(certificate), kValidDays, 0, nullptr)
          && X509_set_pubkey(certificate, subject.key.get())
          && X509_NAME_add_entry_by_txt(X509_get_subject_name(certificate), "CN", MBSTRING_UTF8,
                                        reinterpret_cast<const uchar*>(name.constData()), -1, -1, 0)
          && X509_set_issuer_name(certificate, X509_get_subject_name(issuer.certificate.get())));

    X509V3_CTX context{};
    X509V3_set_ctx(&context, issuer.certificate.get(), certificate, nullptr, nullptr, 0);
    for (const auto& [id, value] : extensions) {
        const Owned<X509_EXTENSION> extension(X509V3_EXT_conf_nid(nullptr, &context, id, value.constData()),
                                              X509_EXTENSION_free);
        check(extension && X509_add_ext(certificate, extension.get(), -1));
    }
    check(X509_sign(certificate, issuer.key.get(), EVP_sha256()) > 0);
}

void savePem(const QString& path, auto write, auto... arguments)
{
    const Owned<BIO> memory(BIO_new(BIO_s_mem()), BIO_vfree);
    check(memory && write(memory.get(), arguments...));
    char* text = nullptr;
    const long size = BIO_get_mem_data(memory.get(), &text);
    save(path, QByteArray(text, size));
}

QByteArray alternativeNames(const QStringList& hosts)
{
    QStringList names;
    for (const QString& host : hosts)
        names << (host.back().isDigit() ? "IP:" : "DNS:") + host;
    return names.join(',').toUtf8();
}

} // namespace

QStringList loopbackHosts()
{
    return {"localhost", "127.0.0.1", QString(kLocation) + "-auth.localhost"};
}

Certificates certificatesIn(const QString& folder, const QStringList& hosts)
{
    Certificates files{folder + "/ca.pem", folder + "/server.pem", folder + "/server.key"};
    if (QFile::exists(files.authority))
        return files;

    const Identity authority;
    certify(authority, "Vantorel Sandbox CA " + randomToken(8).toUtf8(), authority,
            {{NID_basic_constraints, "critical,CA:TRUE,pathlen:0"},
             {NID_key_usage, "critical,keyCertSign"},
             {NID_subject_key_identifier, "hash"}});
    const Identity server;
    certify(server, hosts.first().toUtf8(), authority,
            {{NID_basic_constraints, "critical,CA:FALSE"},
             {NID_key_usage, "critical,digitalSignature"},
             {NID_ext_key_usage, "serverAuth"},
             {NID_authority_key_identifier, "keyid"},
             {NID_subject_alt_name, alternativeNames(hosts)}});

    savePem(files.key, PEM_write_bio_PrivateKey, server.key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    savePem(files.certificate, PEM_write_bio_X509, server.certificate.get());
    // Last, because it stands for all three.
    savePem(files.authority, PEM_write_bio_X509, authority.certificate.get());
    return files;
}

} // namespace vantorel::sandbox
