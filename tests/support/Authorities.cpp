#include "tests/support/Authorities.h"

#include "Platform/system/Error.h"

#include <QFile>

#include <openssl/pem.h>

#include <memory>

namespace vantorel::test {

void fileForLookup(const QString& authority, const QString& folder)
{
    const std::unique_ptr<BIO, decltype(&BIO_free)> file(BIO_new_file(QFile::encodeName(authority), "r"),
                                                         BIO_free);
    const std::unique_ptr<X509, decltype(&X509_free)> certificate(
        PEM_read_bio_X509(file.get(), nullptr, nullptr, nullptr), X509_free);
    if (!certificate)
        throw Error("Not an authority's certificate: " + authority);
    const QString name = QString::asprintf("%08lx.0", X509_subject_name_hash(certificate.get()));
    if (!QFile::copy(authority, folder + '/' + name))
        throw Error("Cannot copy the authority into " + folder);
}

} // namespace vantorel::test
