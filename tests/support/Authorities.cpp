#include "tests/support/Authorities.h"

#include "Platform/system/Error.h"
#include "tests/support/Testing.h"

#include <QFile>

#include <openssl/pem.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstring>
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

bool enterOwnMounts()
{
    const QByteArray rootIsUs = "0 " + QByteArray::number(getuid()) + " 1";
    if (unshare(CLONE_NEWNS) != 0) {
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return false;
        writeFile("/proc/self/uid_map", rootIsUs);
    }
    // Private, so that nothing that the test mounts reaches the rest of the system.
    return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

void trustAsTheSystemsOnly(const QString& authority, const QString& folder)
{
    fileForLookup(authority, folder);
    if (mount(QFile::encodeName(folder), "/etc/ssl/certs", nullptr, MS_BIND, nullptr) != 0)
        throw Error(QString("Cannot mount over the system's authorities: ") + std::strerror(errno));
}

} // namespace vantorel::test
