#include "Platform/desktop/Accessibility.h"

#include "Common/Localization.h"
#include "Platform/desktop/Window.h"
#include "QXLogin/SignInView.h"
#include "tests/support/Accessible.h"
#include "tests/toolkit/Input.h"
#include "toolkit/Button.h"
#include "toolkit/CommonPopupView.h"
#include "toolkit/DriveAlert.h"
#include "toolkit/HoverControls.h"
#include "toolkit/SegmentedView.h"
#include "toolkit/Theme.h"
#include "toolkit/Toggles.h"
#include "toolkit/VantorelAlert.h"

namespace vantorel {
namespace {

using namespace test;
using namespace testing;

class Accessibility : public Test {
protected:
    Accessibility() { applyTheme(); }
    void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    void show(const std::vector<LayoutItem>& items)
    {
        window.setLayout(column({.margins = all(20)}, items));
        window.resize(400, 300);
        showActive(window);
    }

    Hearing hearing;
    QWidget window;
};

TEST_F(Accessibility, EachControlHasTheRoleOfWhatItDoes)
{
    struct Case {
        QWidget* control;
        QAccessible::Role role;
        bool isCheckable;
    };
    const Case cases[]{
        {new SettingButton("Send", {}), QAccessible::Button, false},
        {new HoverableImageButton("More", "ic20_more", 16, [] {}), QAccessible::Button, false},
        {new HoveringText({"Mina Park", {}}, {}, {.onTap = [] {}}), QAccessible::Button, false},
        {new CheckBox("Keep", true), QAccessible::CheckBox, true},
        {new RadioButton("One", false, {}), QAccessible::RadioButton, true},
        {new Switch("Notify", false, {}), QAccessible::CheckBox, true},
    };
    std::vector<LayoutItem> items;
    for (const Case& each : cases)
        items.push_back(each.control);
    show(items);
    for (const Case& each : cases) {
        QAccessibleInterface* control = QAccessible::queryAccessibleInterface(each.control);
        SCOPED_TRACE(describe(control).toStdString());
        EXPECT_EQ(control->role(), each.role);
        EXPECT_EQ(control->state().checkable, each.isCheckable);
        EXPECT_TRUE(control->state().focusable);
        EXPECT_EQ(control->actionInterface()->actionNames().value(0),
                  each.isCheckable ? QAccessibleActionInterface::toggleAction()
                                   : QAccessibleActionInterface::pressAction());
    }
    EXPECT_THAT(accessibilityFaults(&window), IsEmpty());

    auto* box = static_cast<CheckBox*>(cases[3].control);
    QAccessible::queryAccessibleInterface(box)->actionInterface()->doAction(
        QAccessibleActionInterface::toggleAction());
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(box)->state().checked);
}

TEST_F(Accessibility, ATooltipDescribesInPlainTextAndNeverRepeatsTheName)
{
    auto* name = new HoveringText({"Mina Park", {}}, {}, {});
    auto* button = new SettingButton("Send", {});
    button->setToolTip("<p dir='ltr' style='white-space:pre'>Sends the log &amp; the report</p>");
    show({name, button});
    EXPECT_EQ(QAccessible::queryAccessibleInterface(name)->text(QAccessible::Name), "Mina Park");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(name)->text(QAccessible::Description), "");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Description),
              "Sends the log & the report");
}

TEST_F(Accessibility, TabsArePageTabsThatSayWhenTheyAreSelected)
{
    QStringList chosen;
    auto* bar =
        new SegmentedBar({"Failed", "Conflicted"}, [&](int index) { chosen << QString::number(index); });
    show({bar});
    const QAccessibleInterface* list = QAccessible::queryAccessibleInterface(bar);
    EXPECT_EQ(list->role(), QAccessible::PageTabList);
    EXPECT_EQ(namesOf(bar, QAccessible::PageTab), QStringList({"Failed", "Conflicted"}));
    QAccessibleInterface* second = findAccessible(bar, QAccessible::PageTab, "Conflicted");
    EXPECT_FALSE(second->state().selected);
    EXPECT_TRUE(second->state().selectable);
    EXPECT_FALSE(second->state().checkable);

    hearing.clear();
    second->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(chosen, QStringList{"1"});
    EXPECT_TRUE(second->state().selected);
    EXPECT_FALSE(findAccessible(bar, QAccessible::PageTab, "Failed")->state().selected);
    // Told as a change of selection, which the desktop's bridge passes on, and never as one of a check.
    EXPECT_EQ(hearing.count(second->object(), QAccessible::SelectionAdd), 1);
    EXPECT_EQ(hearing.count(findAccessible(bar, QAccessible::PageTab, "Failed")->object(),
                            QAccessible::SelectionRemove),
              1);
    EXPECT_EQ(hearing.count(second->object(), QAccessible::StateChanged), 0);
    EXPECT_THAT(accessibilityFaults(&window), IsEmpty());
}

TEST_F(Accessibility, ACardIsADialogWithItsTextAndItsMainButtonShowsTheFocus)
{
    struct Case {
        std::function<QWidget*()> open;
        QString name;
        QString description;
        QString heading;
    };
    const Case cases[]{
        {[&] {
             auto* card = new DriveAlert("Remove this item?", "The file is not deleted.", "Remove", "Cancel");
             card->showOver(&window);
             return card;
         },
         "Remove this item?", "The file is not deleted.", "Remove this item?"},
        {[&] {
             auto* card = new CommonPopupView(
                 {.message = "The information has been copied.", .primaryButtonText = "OK"});
             card->showOver(&window);
             return card;
         },
         "The information has been copied.", "", ""},
        {[&] {
             auto* card = new CommonPopupView(
                 {.title = "Sign out?", .message = "Files stay.", .primaryButtonText = "OK"});
             card->showOver(&window);
             return card;
         },
         "Sign out?", "Files stay.", "Sign out?"},
    };
    show({new SettingButton("Beneath", {})});
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name.toStdString());
        window.setAttribute(Qt::WA_KeyboardFocusChange, false); // As when the mouse opens it.
        const QPointer<QWidget> card = each.open();
        const QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(card);
        EXPECT_EQ(dialog->role(), QAccessible::Dialog);
        EXPECT_EQ(dialog->text(QAccessible::Name), each.name);
        EXPECT_EQ(dialog->text(QAccessible::Description), each.description);
        EXPECT_EQ(namesOf(card, QAccessible::Heading),
                  each.heading.isEmpty() ? QStringList() : QStringList{each.heading});
        ASSERT_TRUE(card->isAncestorOf(window.focusWidget()));
        EXPECT_TRUE(hasKeyboardFocus(window.focusWidget()));
        type(window, Qt::Key_Return);
        ASSERT_EVENTUALLY(!card || !card->isVisible()); // It goes away once it has faded.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(Accessibility, AnAlertIsADialogWithAHeadingAndItsDefaultButtonShowsTheFocus)
{
    VantorelAlert::show("Update", "A new version is ready.", VantorelAlert::Style::informational,
                        {{"Install", {}}, {"Later", {}}});
    ASSERT_EVENTUALLY(QApplication::activeModalWidget()
                      && QApplication::activeModalWidget()->isActiveWindow());
    QWidget* alert = QApplication::activeModalWidget();
    const QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(alert);
    EXPECT_EQ(dialog->role(), QAccessible::Dialog);
    EXPECT_EQ(dialog->text(QAccessible::Name), "Update");
    // Its message is its text, and not its description too, which would have it read twice.
    EXPECT_EQ(dialog->text(QAccessible::Description), "");
    EXPECT_THAT(namesOf(alert, QAccessible::StaticText), Contains("A new version is ready."));
    EXPECT_EQ(namesOf(alert, QAccessible::Heading), QStringList{"Update"});
    EXPECT_EQ(alert->focusWidget()->accessibleName(), "Install");
    EXPECT_TRUE(hasKeyboardFocus(alert->focusWidget()));
    EXPECT_THAT(accessibilityFaults(alert), IsEmpty());
    alert->close();
}

TEST_F(Accessibility, ACardThatIsAWindowIsNamedByItAndStartsOnItsMainButtonWithARing)
{
    Window prompt({}, new CommonPopupView({.title = "Update Vantorel",
                                           .message = "A new version is available.",
                                           .primaryButtonText = "Update now",
                                           .showSecondaryButton = true,
                                           .secondaryButtonText = "Later"}));
    prompt.show();
    settle();
    const QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&prompt);
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), "Update Vantorel");
    EXPECT_EQ(findAccessible(&prompt, QAccessible::Dialog)->text(QAccessible::Description),
              "A new version is available.");
    ASSERT_TRUE(prompt.focusWidget());
    EXPECT_EQ(prompt.focusWidget()->accessibleName(), "Update now");
    EXPECT_TRUE(prompt.testAttribute(Qt::WA_KeyboardFocusChange));
    EXPECT_THAT(accessibilityFaults(&prompt), IsEmpty());
}

TEST_F(Accessibility, TheSignInWindowSaysEachErrorOnceAsItAppears)
{
    SignInView view("mina@example.com");
    view.show();
    settle();

    EXPECT_THAT(namesOf(&view, QAccessible::Heading),
                ElementsAre(localized("login_title", localized("IDS_DRIVE_NAME_KX"))));
    EXPECT_THAT(namesOf(&view, QAccessible::CheckBox), ElementsAre(localized("login_keep")));
    EXPECT_THAT(accessibilityFaults(&view), IsEmpty());

    hearing.clear();
    click(&view, localized("login_button"));
    view.showFailure(localized("login_error_refused"));
    EXPECT_EQ(hearing.announcements(),
              QStringList({localized("login_error_empty"), localized("login_error_refused")}));
}

TEST_F(Accessibility, AnAnnouncementIsSaidOnceAndOnlyWhileItsWindowShows)
{
    auto* control = new SettingButton("Send", {});
    show({control});
    hearing.clear();
    accessibility::announce(control, "3 remaining");
    accessibility::announce(control, "2 remaining");
    EXPECT_EQ(hearing.announcements(), QStringList({"3 remaining", "2 remaining"}));
    EXPECT_EQ(control->focusWidget(), window.focusWidget()); // Nothing took the focus.
    EXPECT_THAT(accessibilityFaults(&window), IsEmpty());

    // What was said is not said again when the window opens again.
    window.hide();
    hearing.clear();
    accessibility::announce(control, "1 remaining");
    window.show();
    EXPECT_THAT(hearing.announcements(), IsEmpty());
}

} // namespace
} // namespace vantorel
