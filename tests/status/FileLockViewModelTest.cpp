#include "status/FileLockViewModel.h"

#include "Platform/system/Overloaded.h"
#include "tests/support/TestServer.h"
#include "tests/support/Testing.h"

namespace vantorel {
namespace {

using Model = FileLockViewModel;

TEST(FileLockViewModelTest, AnswersEachRequestThatSucceedsEvenAfterItIsReleased)
{
    const QString path = "/rl/7/v1/files/f1/lock";
    test::TestServer server;
    server.answer("POST", path, {.body = toJson(FileLockInfo{"new"})});
    server.answer("GET", path, {.body = toJson(FileLockInfo{"old"})});
    server.answer("DELETE", path, test::TestServer::refusal("FORBIDDEN"));

    QStringList outputs;
    std::optional<Model> model(APIGeneralRequest{"7", "f1"});
    const Subscription subscription = model->output().subscribe([&](const Model::FileLockOutput& output) {
        outputs.append(match(
            output, [](const Model::LockFile& lock) { return "locked " + lock.info.createdTime; },
            [](const Model::LockInfo& lock) { return "info " + lock.info.createdTime; },
            [](Model::UnlockFile) { return QString("unlocked"); }));
    });

    model->input.send(Model::FileLockInput::unlockFile);
    ASSERT_EVENTUALLY(server.requests().size() == 1);
    model->input.send(Model::FileLockInput::lockFile);
    ASSERT_EVENTUALLY(outputs == QStringList{"locked new"});

    server.answer("DELETE", path, {.status = 204});
    model->input.send(Model::FileLockInput::unlockFile);
    ASSERT_EVENTUALLY(outputs.size() == 2);
    model->input.send(Model::FileLockInput::lockInfo);
    model.reset();
    ASSERT_EVENTUALLY(outputs == QStringList{"locked new", "unlocked", "info old"});
}

} // namespace
} // namespace vantorel
