#include "Logger/Logger.h"
#include "Platform/system/Folders.h"
#include "tests/support/RunningProgram.h"

namespace vantorel::test {
namespace {

using testing::ElementsAre;

TEST(Secrets, TheSearchThatEndsEveryTestFindsThemInFilesAndArchives)
{
    RunningProgram program;
    program.launch();
    program.signIn();
    const QByteArray cookie = readFile(program.sandbox.layout().issuedSecrets()).trimmed();

    const QString hidden = Folders::runtime() + "/.hidden";
    writeFile(hidden, "<" + program.sandbox.account().password.toUtf8() + ">");
    EXPECT_THAT(program.leaks(), ElementsAre(hidden));
    QFile::remove(hidden);

    const QString log = Logger::logFolder() + "/leaky.log";
    writeFile(log, cookie.repeated(10));
    Logger::createStorageFolder();
    const QString archive = run(Logger::compressLogFile());
    QFile::remove(log);
    EXPECT_THAT(program.leaks(), ElementsAre(archive));
    QFile::remove(archive);
}

} // namespace
} // namespace vantorel::test
