#pragma once

#include "status/KickoutSessionsViewModel.h"

#include <QWidget>

namespace vantorel {

/// Lists the user's devices, asked for anew each time it is shown, and signs one out on request.
class KickoutSessionsView : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize windowSize{382, 400};

    explicit KickoutSessionsView(Networker& networker);

    QSize sizeHint() const override { return windowSize; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showSessions(const QList<ClientSession>& sessions);
    QWidget* makeRow(const ClientSession& session);

    KickoutSessionsViewModel m_viewModel;
    QWidget* m_list = nullptr;
};

} // namespace vantorel
