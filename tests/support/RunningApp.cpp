#include "tests/support/RunningApp.h"

#include "Common/CommonConstants.h"
#include "Common/Localization.h"
#include "Platform/system/Defaults.h"
#include "QXLogin/SignInView.h"
#include "app/MainApp.h"

#include <QLineEdit>

namespace vantorel::test {

void await(const char* what, const std::function<bool()>& condition)
{
    if (!waitFor(condition))
        throw Error(QString("Gave up waiting for %1. The log ends:\n%2").arg(what, logText().right(4000)));
}

void RunningApp::launch()
{
    start();
    await("the sign-in window", signInWindow);
}

void RunningApp::start()
{
    MainApp::configure();
    delegate.emplace().app.start();
}

void RunningApp::skipIntroductions() const
{
    Defaults::shared().set(CommonConstants::isFirstLogin, true);
    for (const auto& account : sandbox.manifest().accounts)
        Defaults::standard().set(CommonConstants::Onboarding::key(account.userId), true);
}

QWidget* RunningApp::signInWindow()
{
    for (QWidget* widget : QApplication::allWidgets()) {
        if (dynamic_cast<SignInView*>(widget) && widget->isVisible())
            return widget->window();
    }
    return nullptr;
}

void RunningApp::submitSignIn(qsizetype account, bool keepLogin) const
{
    await("the sign-in window", signInWindow);
    const auto fields = signInWindow()->findChildren<QLineEdit*>();
    fields.at(0)->setText(sandbox.account(account).userId);
    fields.at(1)->setText(sandbox.account(account).password);
    findButton(signInWindow(), localized("login_keep"))->setChecked(keepLogin);
    click(signInWindow(), localized("login_button"));
}

void RunningApp::signIn(qsizetype account, bool keepLogin)
{
    if (!signInWindow())
        choose(PopoverAction::login);
    submitSignIn(account, keepLogin);
    await("the sign-in", [this] { return isSignedIn(); });
    await("the push channel", [&] { return sandbox.isPushConnected(account); });
}

void RunningApp::dropFile(const QString& name, qsizetype account) const
{
    // Whole at once, as a file manager's move would put it there.
    const QString staged = sandbox.layout().file("staged");
    writeFile(staged, name.toUtf8());
    QFile::rename(staged, sandbox.driveFolder(account) + '/' + name);
}

} // namespace vantorel::test
