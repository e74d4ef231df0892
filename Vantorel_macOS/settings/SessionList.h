#pragma once

#include "settings/SettingViewModel.h"
#include "support/AppActions.h"

#include <QWidget>

namespace vantorel {

/// The user's sessions on other computers, each with a button that signs it out. Making it fetches them.
class SessionList : public QWidget {
    Q_OBJECT
public:
    SessionList(SettingViewModel& viewModel, AppActions& app);

private:
    void handle(const SettingOutput::Any& output);
    void showSessions();
    /// In place of the rows.
    void showNote(const QString& text);
    void setContent(QWidget* content);
    QLayout* sessionRow(const ClientSession& session);

    SettingViewModel& m_viewModel;
    AppActions& m_app;
    QList<ClientSession> m_sessions;
    QWidget* m_content = nullptr;
};

} // namespace vantorel
