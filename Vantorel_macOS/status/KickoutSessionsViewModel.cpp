#include "status/KickoutSessionsViewModel.h"

#include "Logger/Logger.h"

namespace vantorel {

KickoutSessionsViewModel::KickoutSessionsViewModel(Networker& networker)
    : m_networker(networker)
{}

void KickoutSessionsViewModel::getAllSessions()
{
    m_tasks.launch(loadSessions());
}

void KickoutSessionsViewModel::kickout(const QString& clientKey)
{
    m_tasks.launch(endSession(clientKey));
}

Task<> KickoutSessionsViewModel::loadSessions()
{
    try {
        m_sessions.set((co_await m_networker.getSessionsList()).clients);
    } catch (const std::exception& error) {
        Logger::error(LogCategory::login, "Failed to list the sessions: " + describe(error));
    }
}

Task<> KickoutSessionsViewModel::endSession(QString clientKey)
{
    try {
        const KickoutResponse response = co_await m_networker.kickoutClient(clientKey, std::nullopt);
        QList<ClientSession> remaining = m_sessions.get();
        remaining.removeIf([&](const ClientSession& session) {
            return response.kickedOutClientKeys.contains(session.clientKey);
        });
        m_sessions.set(std::move(remaining));
    } catch (const std::exception& error) {
        Logger::error(LogCategory::login, "Failed to kick out a session: " + describe(error));
    }
}

} // namespace vantorel
