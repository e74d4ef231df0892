#include "Common/AppStatus.h"

namespace vantorel {

QString AppStatus::description() const
{
    switch (kind) {
    case Kind::completed: return QString("completed(total: %1, failed: %2)").arg(total).arg(failed);
    case Kind::syncing:
        return QString("syncing(total: %1, completed: %2, failed: %3, conflicted: %4)")
            .arg(total)
            .arg(completed)
            .arg(failed)
            .arg(conflicted);
    case Kind::failed: return QString("failed(failed: %1, conflicted: %2)").arg(failed).arg(conflicted);
    case Kind::pause: return "pause";
    case Kind::pauseConditionalAccess: return "pauseConditionalAccess";
    case Kind::logout: return "logout";
    case Kind::networkOff: return "networkOff";
    case Kind::normal: break;
    }
    return "normal";
}

} // namespace vantorel
