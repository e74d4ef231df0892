#include "Common/Deployment.h"
#include "Common/Device.h"
#include "Common/DriveWebLink.h"
#include "Common/Formats.h"
#include "Logger/LazyLogger.h"
#include "Platform/system/Folders.h"
#include "Platform/system/Scheduler.h"
#include "support/CompareVersion.h"
#include "support/CookieValue.h"
#include "tests/support/Testing.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>

#include <unistd.h>

namespace vantorel::test {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;
using testing::ThrowsMessage;

constexpr auto kExample = SOURCE_DIR "/docs/deployment.example.ini";

TEST(Deployment, ABrokenFileIsRefusedWithItsNameAndTheKey)
{
    const QString path = QDir::home().filePath("broken.ini");
    EXPECT_THAT([&] { Deployment::load(path); }, ThrowsMessage<DeploymentError>(HasSubstr("broken.ini")));

    for (const auto& [line, replacement, key] : {
             std::tuple{"push = localhost:8883", "", "\"push\" in [hosts]"},
             {"api = localhost:8443", "api = https://localhost", "\"api\" in [dalvenor]"},
             {"notice = localhost:8443", "notice = localhost/path", "\"notice\""},
             {"help = localhost:8443", "help = me@localhost", "\"help\""},
             {"phase = real", "phase = beta", "\"phase\""},
             {";extra_ca", "extra_ca", "\"extra_ca\""},
             {";administrator_tool = /usr/bin/pkexec", "administrator_tool = pkexec",
              "\"administrator_tool\""},
         }) {
        writeFile(path, readFile(kExample).replace(line, replacement));
        EXPECT_THAT([&] { Deployment::load(path); },
                    ThrowsMessage<DeploymentError>(AllOf(HasSubstr("broken.ini"), HasSubstr(key))));
    }
}

TEST(DriveWebLink, AnIdCannotChangeTheAddress)
{
    Deployment::setCurrent(Deployment::load(kExample));
    EXPECT_EQ(DriveWebLink::webLink(DriveWebLink::Kind::item, "alpha-", "a&b=/#", 7),
              "https://alpha-localhost:8443/drive/web/item?resourceLocation=7&id=a%26b%3D%2F%23");
}

/// True if eight characters in a row of `secret` can be read in `id`.
bool shows(const QString& id, const QByteArray& secret)
{
    const QString plain = id.toLower().remove('-');
    for (qsizetype start = 0; start + 8 <= secret.size(); ++start) {
        if (plain.contains(QString::fromLatin1(secret.mid(start, 8)).toLower()))
            return true;
    }
    return false;
}

TEST(Device, TheIdIsStableAndDoesNotRevealTheMachineId)
{
    struct Input {
        QByteArray machineId;
        QString instance;
        uint user = 0;
    };
    const Input mine{"4c2f0a7be1d94a6f8e3b5d2c1a0f9e87", "vantorel", 1000};
    const QString id = Device::deviceUUIDFor(mine.machineId, mine.instance, mine.user);
    EXPECT_THAT(id.toStdString(), testing::MatchesRegex("[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}"));
    EXPECT_EQ(Device::deviceUUIDFor(mine.machineId, mine.instance, mine.user), id);
    EXPECT_FALSE(shows(id, mine.machineId));

    for (const Input& other :
         {Input{"4c2f0a7be1d94a6f8e3b5d2c1a0f9e88", mine.instance, mine.user},
          Input{mine.machineId, "vantorel-test", mine.user}, Input{mine.machineId, mine.instance, 1001}})
        EXPECT_NE(Device::deviceUUIDFor(other.machineId, other.instance, other.user), id);

    const QByteArray machineId = readFile("/etc/machine-id").trimmed();
    EXPECT_EQ(Device::deviceUUID(), Device::deviceUUIDFor(machineId, Folders::instanceName(), getuid()));
    EXPECT_EQ(Device::clientKey(), Device::deviceUUID().remove('-'));
    EXPECT_FALSE(shows(Device::deviceUUID(), machineId));
}

TEST(Formats, ShortenTextsSizesAndTimes)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const auto& [actual, expected] : std::initializer_list<std::pair<QString, QString>>{
             {truncate("12345678", 8), "12345678"},
             {truncate("🙂🙂🙂", 2), "🙂🙂…"},
             {truncatedFileName("a very long report name.docx", 16), "a very long….docx"},
             {truncatedFileName("short.txt", 16), "short.txt"},
             {toHumanReadableQuotaWithLength(512, 2), "512 B"},
             {toHumanReadableQuotaWithLength(3LL << 29, 2), "1.50 GB"},
             {makeDiffString(now.addSecs(60), now), "Just now"},
             {makeDiffString(now.addSecs(-60), now), "1 minute ago"},
             {makeDiffString(now.addSecs(-7300), now), "2 hours ago"},
         })
        EXPECT_EQ(actual, expected);
}

TEST(CompareVersion, ComparesTheFirstFourNumbers)
{
    using enum CompareVersion::Result;
    for (const auto& [first, second, expected] : {std::tuple{"1.2", "1.2.0.0", equal},
                                                  {"1.10", "1.9", newer},
                                                  {"2.0.0.1.5", "2.0.0.1.9", equal},
                                                  {"1.0.0", "1.0.1", older},
                                                  {"1.a.2", "1.2", equal}})
        EXPECT_EQ(CompareVersion::compareVersion(first, second), expected) << first << " and " << second;
}

TEST(CookieValue, PrefersTheExactName)
{
    EXPECT_EQ(cookieValue("SES", "OLD_SES=1; SES=\\\"2\\\""), "2");
    EXPECT_EQ(cookieValue("SES", "OLD_SES=1"), "1");
    EXPECT_EQ(cookieValue("SES", "SES="), "");
    EXPECT_EQ(cookieValue("SES", "A=1"), std::nullopt);
}

TEST(Logger, WritesWhatIsRecordedAndLetsNoTextForgeALine)
{
    LazyLogger(LogCategory::login, "flow").error("name\n[2026] forged");
    Logger::warn(LogCategory::push, QString::fromUtf8("owner u\x01\x1b[2J\x7f\tend"));
    Logger::setErrorLogRecordingEnabled(false);
    Logger::debug(LogCategory::general, "chatter");
    const std::string text = logText().toStdString();
    EXPECT_THAT(text, AllOf(HasSubstr("[error] [login] flow | name\n    [2026]"), Not(HasSubstr("chatter")),
                            HasSubstr("owner u\\x01\\x1b[2J\\x7f\tend")));
    EXPECT_EQ(text.find_first_of("\x01\x1b\x7f"), std::string::npos);
}

TEST(Logger, KeepsEachLineOfABulkChangeAndCountsRepeatsInstead)
{
    Scheduler::shared().freeze();
    const auto linesWith = [](const QString& text) { return logText().count(text); };

    QSet<QString> deleted;
    for (int file = 0; file < 10'000; ++file) {
        const QString fileId = QString("f%1-%2").arg(file).arg(file * 7919 % 10'007);
        Logger::info(LogCategory::network, "Delete file API call started - fileId: " + fileId);
        Logger::info(LogCategory::network,
                     "Delete file API call succeeded - fileId: " + fileId + ", statusCode: 200");
        deleted.insert(fileId);
    }
    const QString log = logText();
    QSet<QString> logged;
    static const QRegularExpression started("started - fileId: (\\S+)");
    for (const QRegularExpressionMatch& match : started.globalMatch(log))
        logged.insert(match.captured(1));
    EXPECT_EQ(logged, deleted);
    EXPECT_EQ(log.count("Delete file API call succeeded"), 10'000);

    const auto repeat = [](int count) {
        for (int line = 0; line < count; ++line)
            Logger::warn(LogCategory::push, "Could not decode sync message: {}");
    };
    repeat(10'000);
    Logger::warn(LogCategory::push, "Another kind of line");
    EXPECT_EQ(linesWith("Could not decode sync message: {}"), 20);
    EXPECT_EQ(linesWith("Another kind of line"), 1);

    // The count is told with the first line after the window, and a new window begins.
    Scheduler::shared().advance(60s);
    repeat(30);
    EXPECT_EQ(linesWith("\"Could not decode sync message: {}…\" repeated 9980 times"), 1);
    EXPECT_EQ(linesWith("Could not decode sync message: {}"), 41);

    Scheduler::shared().advance(60s);
    Logger::warn(LogCategory::general, "Something else");
    EXPECT_EQ(linesWith("repeated 10 times"), 1);

    // A log that is about to be sent, or a program that ends, tells the count so far, and only once.
    repeat(25);
    Logger::tellHeldBackNow();
    Logger::tellHeldBackNow();
    EXPECT_EQ(linesWith("repeated 5 times"), 1);
}

TEST(Logger, AFloodOfDistinctLinesLeavesTheEarlierLogInPlace)
{
    Scheduler::shared().freeze();
    Logger::info(LogCategory::login, "Signed in before the flood");
    constexpr int kFlood = 1'000'000;
    for (int message = 0; message < kFlood; ++message)
        Logger::warn(LogCategory::push,
                     QString("Could not decode sync message: {\"seq\": %1, \"ids\": [\"%2\"")
                         .arg(message)
                         .arg(message, 12, 16, QChar('0')));
    Logger::info(LogCategory::login, "Signed out after the flood");

    const QString log = logText();
    EXPECT_TRUE(log.contains("Signed in before the flood") && log.contains("Signed out after the flood"));
    const qsizetype written = log.count("Could not decode sync message: ");
    EXPECT_GT(written, 20'000);
    EXPECT_LT(written, kFlood / 10);

    Logger::tellHeldBackNow();
    EXPECT_EQ(logText().count(QString("%1 more lines from here were held back, the first "
                                      "\"Could not decode sync message: {\"seq\": %2,")
                                  .arg(kFlood - written)
                                  .arg(written)),
              1);

    // The place writes again in the next window.
    Scheduler::shared().advance(1h);
    Logger::warn(LogCategory::push, "Could not decode sync message: after the window");
    EXPECT_TRUE(logText().contains("Could not decode sync message: after the window"));
}

TEST(Logger, StaysWithinItsSize)
{
    // Each place may write only so much within a window, so the clock moves on now and then.
    Scheduler::shared().freeze();
    for (int line = 0; line < 5000; ++line) {
        if (line % 400 == 0)
            Scheduler::shared().advance(1h);
        Logger::info(LogCategory::general, QString::number(line) + QString(100'000, 'x'));
    }
    qint64 size = 0;
    for (const QFileInfo& file : QDir(Logger::logFolder()).entryInfoList(QDir::Files))
        size += file.size();
    EXPECT_GT(size, 20 << 20);
    EXPECT_LE(size, 25 << 20);
}

} // namespace
} // namespace vantorel::test
