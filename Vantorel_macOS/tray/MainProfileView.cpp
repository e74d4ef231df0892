#include "tray/MainProfileView.h"

#include "Common/CommonNotice.h"
#include "Common/Localization.h"
#include "Platform/desktop/Accessibility.h"
#include "Platform/desktop/Popover.h"
#include "status/SyncViewModel.h"
#include "support/AppActions.h"
#include "tray/PopoverMenuView.h"
#include "tray/ProfileImageView.h"

#include <QMouseEvent>

namespace vantorel {

MainProfileView::MainProfileView(SyncViewModel& viewModel, PopoverMenuViewModel& popoverMenuViewModel,
                                 AppActions& app)
    : m_viewModel(viewModel)
    , m_app(app)
    , m_account(makeAccount())
    , m_loginOffer(makeLoginOffer())
    , m_moreButton(
          new HoverableImageButton(localized("tray_more"), "ic20_more", 16, [this] { toggleMenu(); }))
    , m_menu(new Popover(
          [this, &popoverMenuViewModel] {
              return new PopoverMenuView(popoverMenuViewModel, [this] { m_menu->close(); });
          },
          this))
{
    // The list below takes whatever is left, so the header always gets its most.
    setFixedHeight(89);
    setLayout(row({.spacing = 12, .margins = {24, 8, 24, 0}},
                  {expanding(m_account), expanding(m_loginOffer), sized(m_moreButton, 32, 32)}));

    CommonNotice::isForceUpdate().observe(this,
                                          [this](bool isPending) { m_loginOffer->setDisabled(isPending); });
    viewModel.isLoggedIn.observe(this, [this](bool isLoggedIn) {
        m_account->setVisible(isLoggedIn);
        m_loginOffer->setVisible(!isLoggedIn);
    });
    m_menu->installEventFilter(this);
    accessibility::setRole(m_moreButton, QAccessible::ButtonMenu);
    // Qt 6.4 sends a menu button to a screen reader as a plain push button, and drops the state that would
    // tell that it opens a popup, so its description tells it.
    m_moreButton->setAccessibleDescription(localized("tray_more_description"));
    accessibility::setOwner(m_menu, m_moreButton);
    m_menu->setAccessibleName(localized("tray_more"));
}

QWidget* MainProfileView::makeAccount()
{
    auto* picture = new ProfileImageView(localized("tray_personal_info"), [this] {
        m_viewModel.openPersonalInfo.send();
        m_app.sendBrannicScreenEventData(BrannicEventType::trayProfile);
    });
    m_viewModel.userDetail.observe(picture, [picture](const std::optional<UserDetail>& detail) {
        picture->setImageURL(detail ? detail->profileImage.value_or(QString()) : QString());
    });

    auto* name = new HoveringText({}, {}, {.onTap = [this] { m_viewModel.openPersonalInfo.send(); }});
    m_viewModel.user.observe(name, [name](const std::optional<LoginInfo::User>& user) {
        const QString text = user ? user->name : QString();
        name->setTexts({text, TextStyle()}, AttributedString(text, TextStyle().emphasized()));
    });
    return group(row({.spacing = 12, .alignment = Qt::AlignVCenter}, {picture, name, stretch()}));
}

QWidget* MainProfileView::makeLoginOffer()
{
    const QString title = localized("ID_TRAY_LOGIN_PLUMWICK");
    auto* avatar = new HoveringCircleImageView(title, "icon-80-profile", "icon-80-profile-hover", 1.0,
                                               [this] { m_viewModel.login.send(); });
    const auto onTap = [this] {
        m_viewModel.login.send();
        m_app.sendBrannicScreenEventData(BrannicEventType::logoutProfileText);
    };
    auto* text = new HoveringText(AttributedString::styled(title, Fonts::boldFont(), Colors::primaryGray700),
                                  {}, {.onTap = onTap});
    return group(
        row({.spacing = 12, .alignment = Qt::AlignVCenter}, {sized(avatar, 40, 40), text, stretch()}));
}

bool MainProfileView::eventFilter(QObject*, QEvent* event)
{
    // While the menu is open it gets every press, also the one that is meant for its button.
    const bool isOnButton =
        event->type() == QEvent::MouseButtonPress
        && moreButtonRect().contains(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
    if (isOnButton)
        toggleMenu();
    return isOnButton;
}

QRect MainProfileView::moreButtonRect() const
{
    return {m_moreButton->mapToGlobal(QPoint()), m_moreButton->size()};
}

void MainProfileView::toggleMenu()
{
    m_app.sendBrannicScreenEventData(BrannicEventType::systemmenu);
    // Hung from a point 40 left of and 8 above the button, a menu of 128 would end 8 past the button's right
    // edge. This one, which is wider so that its longest entry fits, ends there too and grows to the left.
    QRect anchor = moreButtonRect().translated(8, -8);
    anchor.setLeft(anchor.right() + 1 - PopoverMenuView::menuWidth);
    m_menu->toggleAt(anchor);
}

} // namespace vantorel
