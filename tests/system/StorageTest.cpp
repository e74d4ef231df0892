#include "Platform/system/Defaults.h"
#include "Platform/system/Folders.h"
#include "Platform/system/SyncDomain.h"
#include "tests/support/FullDisk.h"
#include "tests/support/Testing.h"

#include <QDir>
#include <QFile>

#include <malloc.h>

namespace vantorel::test {
namespace {

QString path()
{
    return Folders::config() + "/test.json";
}

TEST(Defaults, KeepsTypedValuesWhereOnlyTheUserCanReadThem)
{
    Defaults defaults(path());
    defaults.set("a/b", true);
    defaults.set("text", "true");
    EXPECT_FALSE(defaults.updateIfNeeded("a/b", true));

    EXPECT_TRUE(Defaults(path()).boolean("a/b"));
    EXPECT_FALSE(Defaults(path()).boolean("text"));
    EXPECT_FALSE(QFile::permissions(path()) & (QFile::ReadGroup | QFile::ReadOther));
}

TEST(Defaults, SetsEachDamagedFileAside)
{
    for (const char* damage : {"{\"a\": tr", "[]", "{\"a\": \"\t\"}"}) {
        writeFile(path(), damage);
        EXPECT_TRUE(Defaults(path()).set("b", 1));
    }
    EXPECT_EQ(readFile(path() + ".damaged"), "{\"a\": tr");
    EXPECT_EQ(readFile(path() + ".damaged2"), "[]");
    EXPECT_EQ(readFile(path() + ".damaged3"), "{\"a\": \"\t\"}");
}

TEST(Defaults, AFullDiskLosesNothing)
{
    Defaults defaults(path());
    defaults.set("kept", 1);

    {
        const FullDisk full(100);
        EXPECT_FALSE(defaults.set("large", QString(200, 'x')));
    }
    EXPECT_FALSE(defaults.contains("large"));
    EXPECT_EQ(Defaults(path()).value("kept"), 1);
}

TEST(Defaults, AValueSetAgainAndAgainTakesNoMoreMemory)
{
    Defaults defaults(path());
    const auto setOften = [&](int times) {
        for (int time = 0; time < times; ++time)
            defaults.set("login", QString::number(time) + QString(1000, 'x'));
        return mallinfo2().uordblks;
    };
    const std::size_t warm = setOften(100);
    EXPECT_LT(setOften(1000), warm + 100'000);
    EXPECT_TRUE(defaults.string("login")->startsWith("999x"));
}

TEST(SyncDomain, NoIdentifierLeadsOutOfItsFolderAndRemovalKeepsTheFiles)
{
    const SyncDomain domain{"../me", "Me"};
    SyncDomains::add(domain);
    writeFile(domain.folder() + "/mine.txt", "precious");

    EXPECT_EQ(domain.userVisiblePath(SyncDomain::rootItem), Folders::home() + "/Vantorel-..%2Fme");
    EXPECT_EQ(domain.userVisiblePath("/mine.txt"), domain.folder() + "/mine.txt");
    EXPECT_EQ(domain.userVisiblePath("/a/../../.ssh"), std::nullopt);

    SyncDomains::removeAll();
    EXPECT_EQ(domain.userVisiblePath("/mine.txt"), std::nullopt);
    EXPECT_EQ(readFile(domain.folder() + "/mine.txt"), "precious");
}

TEST(SyncDomain, TheDriveFolderIsOpenToItsOwnerAloneAndWhatIsInsideKeepsItsModes)
{
    const auto modeOf = [](const QString& path) { return QFile::permissions(path) & 0x7077; };
    constexpr auto kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    constexpr auto kShared =
        kOwnerOnly | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;

    const SyncDomain fresh{"fresh", "Fresh"};
    SyncDomains::add(fresh);
    EXPECT_EQ(modeOf(fresh.folder()), kOwnerOnly);

    const SyncDomain older{"older", "Older"};
    QDir().mkpath(older.folder() + "/shared");
    QFile::setPermissions(older.folder(), kShared);
    QFile::setPermissions(older.folder() + "/shared", kShared);
    SyncDomains::add(older);
    EXPECT_EQ(modeOf(older.folder()), kOwnerOnly);
    EXPECT_EQ(modeOf(older.folder() + "/shared"), kShared);

    const SyncDomain taken{"taken", "Taken"};
    writeFile(taken.folder(), "not a folder");
    EXPECT_THROW(SyncDomains::add(taken), Error);
    EXPECT_EQ(modeOf(Folders::runtime()), kOwnerOnly);
}

} // namespace
} // namespace vantorel::test
