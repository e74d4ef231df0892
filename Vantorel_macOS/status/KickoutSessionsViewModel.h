#pragma once

#include "Networker/Networker.h"
#include "Platform/system/Subject.h"

namespace vantorel {

/// The devices on which the user is signed in. A request that fails is logged, and changes nothing.
class KickoutSessionsViewModel {
public:
    explicit KickoutSessionsViewModel(Networker& networker);

    const Published<QList<ClientSession>>& sessions() const { return m_sessions; }

    void getAllSessions();
    void kickout(const QString& clientKey);

private:
    Task<> loadSessions();
    Task<> endSession(QString clientKey);

    Networker& m_networker;
    Published<QList<ClientSession>> m_sessions;
    TaskScope m_tasks;
};

} // namespace vantorel
