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
    } else if (std::holds_alternative<SettingOutput::GetAllSessionsDidFail>(output) && m_sessions.isEmpty()) {
        // Not knowing must not read as there being none.
        showNote(localized("settings_sessions_failed"));
    }
}

void SessionList::showSessions()
{
    if (m_sessions.isEmpty())
        return showNote(localized("hybrid_setting_general_onelogin"));
    auto* const rows = column({.margins = sides(24)}, {});
    for (const ClientSession& session : std::as_const(m_sessions)) {
        if (rows->count() > 0)
            rows->addWidget(separator());
        rows->addLayout(sessionRow(session));
    }
    setContent(new Panel({.fill = Colors::primaryGray100, .radius = 8}, rows));
}

void SessionList::showNote(const QString& text)
{
    setContent(paragraph(text, TextStyle::Subtitle()));
}

void SessionList::setContent(QWidget* content)
{
    QWidget* previous = previousInFocusChain();
    while (previous != this && (isAncestorOf(previous) || !(previous->focusPolicy() & Qt::TabFocus)))
        previous = previous->previousInFocusChain();
    // The focus would go with its button, and the next Tab start over at the top of the window.
    if (isAncestorOf(window()->focusWidget()))
        previous->setFocus();

    delete std::exchange(m_content, content);
    layout()->addWidget(content);
    // Qt puts buttons that are made later at the very end of the window's tab order.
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
