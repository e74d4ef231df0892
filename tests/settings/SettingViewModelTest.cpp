#include "Platform/system/Folders.h"
#include "tests/settings/SettingsFixture.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QStorageInfo>

#include <zip.h>

namespace vantorel::test {
namespace {

constexpr qint64 kGB = 1 << 30;

struct SettingViewModelTest : SettingsFixture {
    SendState sendLogs()
    {
        viewModel.input.send(SettingInput::PrepareSendLog{});
        EXPECT_TRUE(waitFor([this] { return !viewModel.isSendingLog(); }));
        return viewModel.sendLogState->kind;
    }

    static bool hasArchive()
    {
        return QDirIterator(Folders::cache(), {"*.zip"}, QDir::Files, QDirIterator::Subdirectories).hasNext();
    }
};

QByteArray firstFileIn(const QByteArray& zip)
{
    zip_source_t* const source = zip_source_buffer_create(zip.constData(), zip.size(), 0, nullptr);
    zip_t* const archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, nullptr);
    if (!archive)
        throw std::logic_error("Not a zip archive");
    QByteArray bytes(4096, 0);
    zip_file_t* const file = zip_fopen_index(archive, 0, 0);
    bytes.truncate(zip_fread(file, bytes.data(), bytes.size()));
    zip_fclose(file);
    zip_discard(archive);
    return bytes;
}

TEST_F(SettingViewModelTest, UploadsOneZipOfTheLogsToTheUsersRegion)
{
    QLocale::setDefault(QLocale("ar_EG"));
    viewModel.input.send(SettingInput::PrepareSendLog{.includeErrors = true});
    ASSERT_EQ(sendLogs(), SendState::succeeded);
    EXPECT_TRUE(viewModel.sendLogState->includeErrors);
    EXPECT_FALSE(hasArchive());

    const auto uploads = server.requests(kUploads);
    ASSERT_EQ(uploads.size(), 1);
    const QRegularExpression path(R"(^/k/brisolt/r/kx-kr2_(20[0-9]{6})/Velmarch-PC/Mac_\1[0-9]{6}_)"
                                  + Device::deviceUUID() + R"(_logs\.zip$)");
    EXPECT_TRUE(path.match(uploads[0].path).hasMatch()) << uploads[0].path.toStdString();
    EXPECT_TRUE(firstFileIn(uploads[0].body).contains("A line for support"));

    SSOLogin::shared().loginInfo.set(std::nullopt);
    ASSERT_EQ(sendLogs(), SendState::succeeded);
    EXPECT_TRUE(server.requests(kUploads).last().path.startsWith("/k/brisolt/r/kx-jp1_"));
}

TEST_F(SettingViewModelTest, AFailedUploadSaysSoAndLeavesTheLogs)
{
    for (const TestServer::Answer& answer : {TestServer::Answer{.status = 500},
                                             {.body = R"({"result": {}})"},
                                             {.body = "{", .ending = TestServer::Answer::Ending::cutOff}}) {
        server.answer("PUT", kUploads, answer);
        EXPECT_EQ(sendLogs(), SendState::failed) << answer.body.toStdString();
        EXPECT_FALSE(hasArchive());
    }
    EXPECT_TRUE(logText().contains("A line for support"));
}

TEST_F(SettingViewModelTest, ResetDropsWhatIsInFlightButTheLogsAndTheUsersFigures)
{
    listSessions(2);
    int sessionAnswers = 0;
    const Subscription answers = viewModel.output.subscribe([&](const auto&) { ++sessionAnswers; });
    server.hold();
    viewModel.input.send(SettingInput::UpdateQuota{Quota{kGB, 4 * kGB, 3 * kGB}});
    viewModel.input.send(SettingInput::PrepareSendLog{.includeErrors = true});
    viewModel.input.send(SettingInput::GetAllSessions{});
    ASSERT_EVENTUALLY(server.requests().size() == 2);
    ASSERT_TRUE(hasArchive());

    viewModel.reset();
    EXPECT_EQ(viewModel.sendLogState->kind, SendState::inProgress);
    EXPECT_FALSE(viewModel.user.get());
    EXPECT_EQ(viewModel.myDriveQuota->text(), "? free of ? (?% used)");

    server.release();
    ASSERT_EVENTUALLY(!viewModel.isSendingLog());
    EXPECT_EQ(viewModel.sendLogState.get(), (SettingViewModel::SendLogState{SendState::succeeded, true}));
    EXPECT_FALSE(hasArchive());
    EXPECT_EQ(sessionAnswers, 0);

    viewModel.reset();
    EXPECT_EQ(viewModel.sendLogState->kind, SendState::idle);
}

TEST_F(SettingViewModelTest, CapacitiesAreTrueOrQuestionMarks)
{
    constexpr qint64 kHuge = std::numeric_limits<qint64>::max();
    const QString unknown = "? free of ? (?% used)";
    for (const auto& [quota, text] : std::vector<std::pair<std::optional<Quota>, QString>>{
             {std::nullopt, unknown},
             {Quota{kGB, 0, kGB}, unknown},
             {Quota{0, kGB, 0}, unknown},
             {Quota{kHuge, kGB, kHuge}, unknown},
             {Quota{5 * kGB, 4 * kGB, -kGB}, "0 B free of 4.00 GB (100.0% used)"},
             {Quota{10 * kGB, 99 * kGB, kGB}, "1.00 GB free of 11.00 GB (90.9% used)"},
         }) {
        viewModel.input.send(SettingInput::UpdateQuota{quota});
        EXPECT_EQ(viewModel.myDriveQuota->text(), text);
    }

    setAppLanguage("ko");
    EXPECT_EQ(viewModel.myDriveQuota.get(), (QuotaText{"11.00 GB 중 ", "1.00 GB", " 남음 (90.9% 사용)"}));
    EXPECT_FALSE(viewModel.myPCQuota->free.isEmpty());
    EXPECT_EQ(Capacity::ofDisk(Folders::home())->total, QStorageInfo(Folders::home()).bytesTotal());
    EXPECT_FALSE(Capacity::ofDisk("/no/such/folder"));
    EXPECT_FALSE(Capacity::ofDisk("/proc"));
}

TEST_F(SettingViewModelTest, TheSummaryHoldsWhatTheUserMaySee)
{
    const QString computer = "Computer name: " + QSysInfo::machineHostName() + "\nSystem: "
                             + Device::systemName() + ", kernel " + Device::systemVersion() + "\nVersion: "
                             + Device::appVersion() + " (build " + Device::buildNumber() + ')';
    const QString signedIn =
        "Account: Mina Park\n" + computer + "\nDisk usage\nThis computer: ? free of ? (?% used)\n";
    EXPECT_EQ(viewModel.settingInfoText(), signedIn);
    viewModel.usePrivateFolder.set(true);
    EXPECT_EQ(viewModel.settingInfoText(), signedIn + "My Drive: ? free of ? (?% used)");
    viewModel.reset();
    EXPECT_EQ(viewModel.settingInfoText(), computer);
}

} // namespace
} // namespace vantorel::test
