#include "settings/SessionList.h"

#include "Common/Device.h"
#include "Common/Localization.h"
#include "toolkit/Button.h"
#include "toolkit/Label.h"

namespace vantorel {

SessionList::SessionList(SettingViewModel& viewModel, AppActions& app)
    : m_viewModel(viewModel)
    , m_app(app)
{
    setLayout(column({.margins = {0, 6, 0, 0}}, {}));
    showSessions();
    m_viewModel.output.subscribe(this, [this](const SettingOutput::Any& output) { handle(output); });
    m_viewModel.input.send(SettingInput::GetAllSessions{});
}

void SessionList::handle(const SettingOutput::Any& output)
{
    if (const auto* const list = std::get_if<SettingOutput::GetAllSessionsDidSucceed>(&output)) {
        m_sessions = list->response.clients;
        m_sessions.removeIf(
            [](const ClientSession& session) { return session.clientKey == Device::clientKey(); });
        showSessions();
    } else if (const auto* const kickout = std::get_if<SettingOutput::KickoutDidSucceed>(&output)) {
        m_sessions.removeIf([&](const ClientSession& session) {
            return kickout->kickAll || kickout->response.kickedOutClientKeys.contains(session.clientKey);
        });
        showSessions();
    }
}

void SessionList::showSessions()
{
    delete m_content;
    if (m_sessions.isEmpty()) {
        m_content = paragraph(localized("hybrid_setting_general_onelogin"), TextStyle::Subtitle());
    } else {
        auto* const rows = column({.margins = sides(24)}, {});
        for (const ClientSession& session : std::as_const(m_sessions)) {
            if (rows->count() > 0)
                rows->addWidget(separator());
            rows->addLayout(sessionRow(session));
        }
        m_content = new Panel({.fill = Colors::primaryGray100, .radius = 8}, rows);
    }
    layout()->addWidget(m_content);
    mendTabOrder();
}

/// Qt puts buttons that are made later at the very end of the window's tab order.
void SessionList::mendTabOrder()
{
    QWidget* previous = previousInFocusChain();
    while (previous != this && !(previous->focusPolicy() & Qt::TabFocus))
        previous = previous->previousInFocusChain();
    for (SettingButton* button : findChildren<SettingButton*>())
        setTabOrder(std::exchange(previous, button), button);
}

QLayout* SessionList::sessionRow(const ClientSession& session)
{
    const QString text = localized("hybrid_setting_general_IP", session.clientIp, session.loggedInDate());
    const auto signOut = [this, key = session.clientKey] {
        m_viewModel.input.send(SettingInput::Kickout{.clientKey = key});
        m_app.sendBrannicScreenEventData(BrannicEventType::logoutPC);
    };
    auto* const button = new SettingButton(localized("VBAlreadyLoginCell_KickOut"), signOut,
                                           SettingButton::SettingButtonStyles::list);
    button->setAccessibleDescription(text);
    return row({.spacing = 8, .margins = sides(0, 10)},
               {expanding(new Label(text, TextStyle::Subtitle())), button});
}

} // namespace vantorel
