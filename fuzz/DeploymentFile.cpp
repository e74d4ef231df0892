// The deployment file, which whoever installs the program writes, and which names every host it reaches.

#include "Common/Deployment.h"
#include "fuzz/Fuzzing.h"

#include <QFile>
#include <QTemporaryDir>

using namespace vantorel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QTemporaryDir folder;
    static const QString path = folder.filePath("deployment.ini");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(fuzz::bytesOf(data, size)) != qint64(size))
        fuzz::fail("Cannot write the deployment file", path.toUtf8());
    file.close();

    try {
        const Deployment deployment = Deployment::load(path);
        if (!deployment.domains.contains("dalvenor"))
            fuzz::fail("A deployment was read without its main domain", fuzz::bytesOf(data, size));
        for (const Deployment::Domain& domain : deployment.domains) {
            if (domain.auth.isEmpty() || domain.api.isEmpty() || domain.cookieDomain.isEmpty())
                fuzz::fail("A deployment was read with a domain that names no host",
                           fuzz::bytesOf(data, size));
        }
    } catch (const DeploymentError& error) {
        // The refusal is what the user reads, and saying it must not fail either.
        (void)describe(error);
    }
    return 0;
}
