#include "status/FileLockViewModel.h"

#include "Networker/Networker.h"

namespace vantorel {
namespace {

using Model = FileLockViewModel;

Task<Model::FileLockOutput> ask(Model::FileLockInput request, APIGeneralRequest item)
{
    Networker& networker = Networker::shared();
    switch (request) {
    case Model::FileLockInput::lockFile:
        co_return Model::LockFile{co_await networker.lockFile(item.resourceLocation, item.fileId)};
    case Model::FileLockInput::unlockFile:
        co_return Model::UnlockFile{co_await networker.unlockFile(item.resourceLocation, item.fileId)};
    case Model::FileLockInput::lockInfo: break;
    }
    co_return Model::LockInfo{co_await networker.fileLockInfo(item.resourceLocation, item.fileId)};
}

} // namespace

FileLockViewModel::FileLockViewModel(APIGeneralRequest param)
    : m_subscription(input.subscribe(
          [this](FileLockInput request) { m_requests->tasks.launch(perform(m_requests, request)); }))
{
    m_requests->param = std::move(param);
}

Task<> FileLockViewModel::perform(std::shared_ptr<Requests> requests, FileLockInput request)
{
    try {
        requests->output.send(co_await ask(request, requests->param));
    } catch (const Error&) {
        // The REST client has logged it.
        co_return;
    }
}

} // namespace vantorel
