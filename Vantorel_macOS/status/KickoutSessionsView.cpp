#include "status/KickoutSessionsView.h"

#include "Common/Localization.h"
#include "support/LayoutMetrics.h"
#include "toolkit/Button.h"
#include "toolkit/Label.h"

#include <QShowEvent>

namespace vantorel {

KickoutSessionsView::KickoutSessionsView(Networker& networker)
    : m_viewModel(networker)
{
    setLayout(column({}, {}));
    m_viewModel.sessions().observe(this,
                                   [this](const QList<ClientSession>& sessions) { showSessions(sessions); });
}

void KickoutSessionsView::showEvent(QShowEvent* event)
{
    if (!event->spontaneous())
        m_viewModel.getAllSessions();
}

void KickoutSessionsView::showSessions(const QList<ClientSession>& sessions)
{
    std::vector<LayoutItem> items;
    for (const ClientSession& session : sessions)
        items.insert(items.end(), {makeRow(session), separator()});
    items.push_back(stretch());

    using namespace LayoutMetrics;
    delete std::exchange(m_list,
                         scrolling(group(column({.margins = sides(Inset::large, Inset::small)}, items))));
    layout()->addWidget(m_list);
}

QWidget* KickoutSessionsView::makeRow(const ClientSession& session)
{
    auto* const button = new SettingButton(localized("Kick out"),
                                           [this, key = session.clientKey] { m_viewModel.kickout(key); });
    button->setAccessibleDescription(session.clientIp);
    return group(row(
        {.spacing = LayoutMetrics::Spacing::medium, .margins = sides(0, 12), .alignment = Qt::AlignVCenter},
        {expanding(new Label(session.clientIp, TextStyle::Default(), {.elide = Qt::ElideMiddle})), button}));
}

} // namespace vantorel
