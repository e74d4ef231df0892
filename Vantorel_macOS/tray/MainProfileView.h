#pragma once

#include <QWidget>

namespace vantorel {

class AppActions;
class Popover;
class PopoverMenuViewModel;
class SyncViewModel;

/// The tray's first row: who is signed in, or the way to sign in, and the button for the menu.
class MainProfileView : public QWidget {
public:
    MainProfileView(SyncViewModel& viewModel, PopoverMenuViewModel& popoverMenuViewModel, AppActions& app);

protected:
    bool eventFilter(QObject*, QEvent* event) override;

private:
    QWidget* makeAccount();
    QWidget* makeLoginOffer();
    QRect moreButtonRect() const;
    void toggleMenu();

    SyncViewModel& m_viewModel;
    AppActions& m_app;

    QWidget* m_account;
    QWidget* m_loginOffer;
    QWidget* m_moreButton;
    Popover* m_menu;
};

} // namespace vantorel
