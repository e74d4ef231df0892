#include "Common/ExtensionLink.h"
#include "Platform/system/SyncDomain.h"
#include "tests/sandbox/SandboxTest.h"

#include <QDir>

namespace vantorel::test {
namespace {

using enum SyncStatus;
using testing::ElementsAre;

/// An application that lets the extension work, and keeps what it is told.
struct Host : HostAppProtocol {
    static Task<bool> answer(bool value) { co_return value; }

    void sendSyncReport(SyncInfo report) override { reports[report.task.file->localId] << report; }
    void deleteSyncReport(QString localId) override { reports.remove(localId); }
    void sendConversionSummary(ConversionSummary result) override { summary = result; }
    Task<bool> shouldContinueCurrentTask() override { return answer(true); }

    void sendMottick(QString) override {}
    Task<bool> showAlert(AlertRequest) override { return answer(true); }
    Task<SuppressionAnswer> showAlertWithSuppression(AlertRequest) override { co_return {}; }
    void notifyPausedFiles(QStringList) override {}
    void deliverSystemNotification(DriveEvent) override {}
    void folderUpdateNotification(QString, SyncMessage) override {}
    void sendDownloadedFileReport(DownloadedFilesReport) override {}
    void sendDownloadedFileReportAsData(QString) override {}
    void shouldSubscribeTopics(QStringList, VantorelType) override {}
    void shouldUnsubscribeTopics(QStringList, VantorelType) override {}
    Task<bool> evaluateRestrictedMode() override { return answer(false); }
    Task<bool> checkAuthentication() override { return answer(true); }
    Task<bool> isPausing() override { return answer(false); }
    Task<bool> isObservingDownloadReport() override { return answer(false); }
    Task<bool> getDeleteNotification() override { return answer(true); }
    void logoutSession() override {}

    QHash<QString, QList<SyncInfo>> reports;
    std::optional<ConversionSummary> summary;
};

class Extension : public SandboxTest {
protected:
    Extension() { connectAs(0); }

    FileProviderProtocol& extension() { return m_link.serviceInterface(); }

    void connectAs(qsizetype accountIndex)
    {
        const auto& account = sandbox.account(accountIndex);
        SyncDomains::add({account.userId, account.name});
        run(extension().updateAuth({account.userId}, signIn(accountIndex)));
    }

    void put(const QString& id, const QByteArray& content) { writeFile(sandbox.driveFolder() + id, content); }

    QList<SyncStatus> history(const QString& id) const
    {
        QList<SyncStatus> statuses;
        for (const SyncInfo& report : host.reports.value(id))
            statuses << report.syncStatus;
        return statuses;
    }

    bool is(const QString& id, SyncStatus status) const { return history(id).endsWith(status); }

    Host host;

private:
    ExtensionClient m_link{host};
};

TEST_F(Extension, UploadsAndReportsNewAndChangedFiles)
{
    const QString id = "/보고서/2026 #1/50% + more?.bin";
    const QByteArray content = QByteArray("\0\r\n--\xff", 6).repeated(200'000);
    put(id, content);
    put("/empty", {});
    put("/.hidden", "never");
    ASSERT_EVENTUALLY(is(id, completed) && is("/empty", completed));
    EXPECT_EQ(readFile(sandbox.uploads() + id), content);
    EXPECT_THAT(history("/보고서"), ElementsAre(ready, synchronizing, completed));
    EXPECT_THAT(QDir(sandbox.uploads()).entryList(QDir::Files | QDir::Hidden), ElementsAre("empty"));

    // What was uploaded is known after a crash too: it is neither sent again nor taken for a conflict.
    run(extension().getQuota());
    sandbox.run({"kill", "extension"});
    put(id, "changed");
    host.reports.clear();
    sandbox.run({"start", "extension"});
    connectAs(0);
    ASSERT_EVENTUALLY(is(id, completed));
    EXPECT_EQ(readFile(sandbox.uploads() + id), "changed");
    EXPECT_THAT(host.reports.keys(), ElementsAre(id));
}

TEST_F(Extension, UploadsNothingWhilePaused)
{
    sandbox.run({"hold", "/v1/files"});
    put("/first", "1");
    ASSERT_EVENTUALLY(!sandbox.requests("/v1/files").isEmpty());
    run(extension().pauseSync());
    sandbox.run({"release"});
    put("/second", "2");
    put("/dropped", "3");
    ASSERT_EVENTUALLY(is("/second", ready) && is("/dropped", ready));
    QFile::remove(sandbox.driveFolder() + "/dropped");
    ASSERT_EVENTUALLY(!host.reports.contains("/dropped"));
    EXPECT_TRUE(is("/first", paused));
    EXPECT_TRUE(QDir(sandbox.uploads()).isEmpty());

    run(extension().doSync(false));
    ASSERT_EVENTUALLY(is("/first", completed) && is("/second", completed));
    EXPECT_THAT(QDir(sandbox.uploads()).entryList(QDir::Files), ElementsAre("first", "second"));
}

TEST_F(Extension, ReportsFailuresAndConflictsAndOverwritesNeitherVersion)
{
    sandbox.run({"conflict", "both.txt"});
    const QByteArray theirs = readFile(sandbox.uploads() + "/both.txt");
    sandbox.run({"fail-uploads", "on"});
    put("/both.txt", "mine");
    put("/refused.txt", "later");
    ASSERT_EVENTUALLY(is("/refused.txt", error) && is("/both.txt", completed));
    EXPECT_TRUE(host.reports["/refused.txt"].last().failedReason);

    sandbox.run({"fail-uploads", "off"});
    extension().retryFailedItems();
    ASSERT_EVENTUALLY(is("/refused.txt", completed));
    EXPECT_EQ(readFile(sandbox.uploads() + "/refused.txt"), "later");
    EXPECT_TRUE(host.reports["/both.txt"].last().task.isConflict());
    EXPECT_EQ(readFile(sandbox.uploads() + "/both.txt"), theirs);
    EXPECT_EQ(readFile(sandbox.driveFolder() + "/both.txt"), "mine");
}

TEST_F(Extension, UploadsAFileThatWasStillBeingWrittenAsItIsNowAndNotAsAConflict)
{
    sandbox.run({"hold", "/v1/files"});
    QFile file(sandbox.driveFolder() + "/report.txt");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A look at the folder finds it still empty, and the upload of that waits for the service.
    run(extension().getAllDownloadedFiles());
    ASSERT_EVENTUALLY(!sandbox.requests("/v1/files").isEmpty());
    file.write("the finished text");
    file.close();
    ASSERT_EVENTUALLY(history("/report.txt") == QList{ready, synchronizing, ready});
    sandbox.run({"release"});

    ASSERT_EVENTUALLY(is("/report.txt", completed));
    EXPECT_FALSE(host.reports["/report.txt"].last().task.isConflict());
    EXPECT_EQ(readFile(sandbox.uploads() + "/report.txt"), "the finished text");
}

TEST_F(Extension, RemovesOnlyWhatTheServiceHolds)
{
    for (const char* id : {"/held", "/lost", "/corrupted", "/edited"})
        put(id, "content");
    ASSERT_EVENTUALLY(is("/held", completed) && is("/lost", completed) && is("/corrupted", completed)
                      && is("/edited", completed));
    run(extension().pauseSync());
    QFile::remove(sandbox.uploads() + "/lost");
    writeFile(sandbox.uploads() + "/corrupted", "CONTENT");
    put("/edited", "Content");
    put("/unsent", "content");
    writeFile(sandbox.driveFolder() + "/../outside", "content");
    EXPECT_EQ(run(extension().getAllDownloadedFiles()).myDrive.size(), 5);

    ASSERT_TRUE(run(extension().convertItemsToOnline(
        {"/held", "/lost", "/corrupted", "/edited", "/unsent", "/../outside"})));
    ASSERT_EVENTUALLY(host.summary);
    EXPECT_EQ(host.summary->succeeded, 1);
    EXPECT_EQ(host.summary->failed, 5);
    EXPECT_THAT(QDir(sandbox.driveFolder()).entryList(QDir::Files),
                ElementsAre("corrupted", "edited", "lost", "unsent"));
    EXPECT_EQ(readFile(sandbox.uploads() + "/held"), "content");
}

TEST_F(Extension, SendsNothingOfOneUserToTheNext)
{
    sandbox.run({"hold", "/v1/files"});
    put("/private", "secret");
    ASSERT_EVENTUALLY(!sandbox.requests("/v1/files").isEmpty());
    connectAs(1);
    sandbox.run({"release"});
    host.reports.clear();

    writeFile(sandbox.driveFolder(1) + "/second", "2");
    ASSERT_EVENTUALLY(is("/second", completed));
    EXPECT_THAT(host.reports.keys(), ElementsAre("/second"));
    EXPECT_THAT(QDir(sandbox.uploads(1)).entryList(QDir::Files), ElementsAre("second"));
}

} // namespace
} // namespace vantorel::test
