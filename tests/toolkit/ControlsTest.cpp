#include "tests/toolkit/Input.h"
#include "toolkit/Button.h"
#include "toolkit/ComboBox.h"
#include "toolkit/HoverControls.h"
#include "toolkit/Progress.h"
#include "toolkit/SegmentedView.h"
#include "toolkit/Theme.h"
#include "toolkit/Toggles.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QScrollBar>

namespace vantorel {
namespace {

using namespace test;
using namespace testing;

class Controls : public Test {
protected:
    Controls()
    {
        applyTheme();
        Scheduler::shared().freeze();
    }

    void show(const std::vector<LayoutItem>& items)
    {
        window.setLayout(column({.margins = all(20)}, items));
        showActive(window);
    }

    auto note(const QString& what)
    {
        return [this, what](auto... values) { heard << (what + ... + QString::number(values)); };
    }

    QStringList heard;
    QWidget window;
};

TEST_F(Controls, EachHasANameAndWorksFromTheKeyboardUnlessDisabled)
{
    const QList<QWidget*> controls{
        new SettingButton("a & b", note("button")),
        new HoverableImageButton("a & b", "ic20_more", 16, note("image")),
        new VHoverButton("a & b", "ic20_more", note("tile")),
        new HoveringCircleImageView("a & b", "icon-80-profile", {}, 1, note("circle")),
        new HoveringText({"a & b", {}}, {}, {.onDoubleTap = note("text")}),
        new CheckBox("a & b", false, note("box")),
        new RadioButton("a & b", false, note("radio")),
        new Switch("a & b", true, note("switch")),
    };
    show({controls.begin(), controls.end()});
    for (QWidget* control : controls) {
        EXPECT_EQ(QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name), "a & b");
        EXPECT_TRUE(control->hasFocus());
        type(window, Qt::Key_Space);
        type(window, Qt::Key_Return);
        type(window, Qt::Key_Tab);
    }
    EXPECT_EQ(heard.join(' '), "button button image image tile tile circle circle text text "
                               "box1 box0 radio radio switch0 switch1");

    heard.clear();
    for (QWidget* control : controls) {
        control->setEnabled(false);
        clickOver(control);
    }
    EXPECT_THAT(heard, IsEmpty());
}

TEST_F(Controls, HoverAndKeyboardFocusShow)
{
    auto* button = new SettingButton("Send", {}, SettingButton::SettingButtonStyles::primary);
    show({button});
    const auto colorAt = [&](int x) { return button->grab().toImage().pixelColor(x, button->height() / 2); };
    EXPECT_EQ(colorAt(2), Colors::primaryBlue700);
    type(window, Qt::Key_Tab);
    EXPECT_EQ(colorAt(2), Colors::primaryWhite);
    clickOver(button);
    EXPECT_EQ(colorAt(2), Colors::buttonHoverBlueColor);
    QTest::mouseMove(window.windowHandle(), {1, 1});
    EXPECT_EQ(colorAt(2), Colors::primaryBlue700);
}

TEST_F(Controls, ATripleClickIsOneTapAndOneDoubleTap)
{
    auto* view = new HoverableView("view", {note("hover"), note("tap"), note("double")});
    show({sized(view, 50, 50)});
    QTest::mouseMove(window.windowHandle(), {1, 1});
    heard.clear();
    QTest::mouseMove(window.windowHandle(), view->geometry().center());
    for (const auto kind :
         {QEvent::MouseButtonPress, QEvent::MouseButtonDblClick, QEvent::MouseButtonPress}) {
        QMouseEvent press(kind, {5, 5}, {5, 5}, Qt::LeftButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(view, &press);
    }
    QTest::mouseClick(window.windowHandle(), Qt::RightButton, {}, view->geometry().center());
    QTest::mouseMove(window.windowHandle(), {1, 1});
    clickOver(view);
    EXPECT_EQ(heard.join(' '), "hover1 tap double hover0 hover1 tap");
}

TEST_F(Controls, EachActsOnThePressOnceASeriesAndOnItsAccessibleAction)
{
    const QList<QWidget*> controls{
        new Button("button", ButtonStyle::primary(), note("button")),
        new CheckBox("box", false, note("box")),
        new Switch("switch", false, note("switch")),
        new HoverableImageButton("image", "ic20_more", 16, note("image")),
    };
    show({controls.begin(), controls.end()});
    for (QWidget* control : controls) {
        SCOPED_TRACE(control->accessibleName().toStdString());
        const QPoint centre = control->mapTo(&window, control->rect().center());
        QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, centre);
        EXPECT_EQ(heard.size(), 1);
        QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, centre);
        QTest::mouseClick(window.windowHandle(), Qt::RightButton, {}, centre);
        EXPECT_EQ(heard.size(), 1);

        // A plain control clicks on each press, as a desktop's button does; one that tells a double tap
        // from a tap takes a series once, as the image button here has no double tap.
        for (const auto kind :
             {QEvent::MouseButtonPress, QEvent::MouseButtonDblClick, QEvent::MouseButtonPress}) {
            QMouseEvent press(kind, {5, 5}, {5, 5}, Qt::LeftButton, Qt::LeftButton, {});
            QCoreApplication::sendEvent(control, &press);
        }
        const qsizetype series = qobject_cast<HoverableView*>(control) ? 1 : 3;
        EXPECT_EQ(heard.size(), 1 + series);

        QAccessible::queryAccessibleInterface(control)->actionInterface()->doAction(
            QAccessibleActionInterface::pressAction());
        ASSERT_EVENTUALLY(heard.size() == 2 + series);
        heard.clear();
    }
}

TEST_F(Controls, AClickSeriesCountsOnlyThePressesOnTheControlItself)
{
    // One control hides under the pointer and another shows in its place: Qt takes the next press for the
    // second of a double click, but it is the first that the new control gets; and Qt's next press, which
    // starts a series for Qt, is the new control's second.
    auto* first =
        new HoveringText({"first", {}}, {}, {.onTap = note("tap first"), .onDoubleTap = note("double")});
    auto* second =
        new HoveringText({"second", {}}, {}, {.onTap = note("tap"), .onDoubleTap = note("double")});
    show({first, second});
    const auto press = [](QWidget* control, QEvent::Type kind, quint64 at) {
        QMouseEvent event(kind, {5, 5}, {5, 5}, Qt::LeftButton, Qt::LeftButton, {});
        event.setTimestamp(at);
        QCoreApplication::sendEvent(control, &event);
    };
    press(first, QEvent::MouseButtonPress, 1000);
    press(second, QEvent::MouseButtonDblClick, 1100);
    press(second, QEvent::MouseButtonPress, 1200);
    press(second, QEvent::MouseButtonPress, 1300);
    press(second, QEvent::MouseButtonPress, 2000);
    EXPECT_THAT(heard, ElementsAre("tap first", "tap", "double", "tap"));
}

TEST_F(Controls, AnActionMayDeleteItsControl)
{
    QPointer<QWidget> button = new ThrottledButton(1s, "x", ButtonStyle::primary(), [&] { delete button; });
    QPointer<QWidget> tile = new VHoverButton("x", {}, [&] { delete tile; });
    show({button.get(), tile.get()});
    clickOver(button);
    clickOver(tile);
    EXPECT_FALSE(button || tile);
}

TEST_F(Controls, TheThrottleRunsFromTheAcceptedClick)
{
    auto* button = new ThrottledButton(1500ms, "Retry", ButtonStyle::secondary(), note("retry"));
    show({button});
    clickOver(button);
    Scheduler::shared().advance(1000ms);
    clickOver(button);
    EXPECT_EQ(heard.size(), 1);
    Scheduler::shared().advance(600ms);
    clickOver(button);
    EXPECT_EQ(heard.size(), 2);
}

TEST_F(Controls, TogglesTellOnlyWhatTheUserDid)
{
    auto* box = new CheckBox("A label that is clicked", false, note("box"));
    auto* first = new RadioButton("First", true, note("first"));
    auto* second = new RadioButton("Second", false, note("second"));
    auto* tabs = new SegmentedBar({"One", "Two"}, note("tab"));
    show({box, first, second, tabs});
    box->setChecked(true);
    clickOver(box);
    clickOver(second);
    type(window, Qt::Key_Up);
    type(window, Qt::Key_Down);
    clickOver(findButton(tabs, "Two"));
    clickOver(findButton(tabs, "Two"));
    EXPECT_EQ(heard.join(' '), "box0 second first second tab1 tab1");
    EXPECT_FALSE(first->isChecked());
    EXPECT_FALSE(findButton(tabs, "One")->isChecked());
    EXPECT_TRUE(findButton(tabs, "Two")->isChecked());
}

TEST_F(Controls, AMarkFadesToItsNewStateUnlessTheChangeIsTakenBack)
{
    auto* box = new CheckBox("Label");
    auto* checked = new CheckBox("Label", true);
    show({new SettingButton("Focus", {}), box, checked});
    const QImage off = box->grab().toImage();
    const QImage on = checked->grab().toImage();

    box->toggle();
    box->toggle();
    EXPECT_EQ(box->grab().toImage(), off);
    box->toggle();
    EXPECT_NE(box->grab().toImage(), on);
    ASSERT_EVENTUALLY(box->grab().toImage() == on);
}

TEST_F(Controls, APickerChangesOnlyByAChoiceFromItsList)
{
    auto* picker = new ComboBox("Language", {"English", "Korean", "Japanese"});
    QObject::connect(picker, &QComboBox::activated, [this](int index) { note("chose")(index); });
    show({picker});
    QWheelEvent wheel({5, 5}, {5, 5}, {}, {0, -120}, {}, {}, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(picker, &wheel);
    type(window, Qt::Key_J);
    type(window, Qt::Key_Down);
    EXPECT_EQ(picker->currentIndex(), 0);
    ASSERT_TRUE(picker->view()->isVisible());
    QTest::keyClick(picker->view(), Qt::Key_Down);
    QTest::keyClick(picker->view(), Qt::Key_Return);
    EXPECT_THAT(heard, ElementsAre("chose1"));
}

TEST_F(Controls, TheSyncImageTurnsEachSecondAndRestsWhileHidden)
{
    auto* view = new CircularProgressView("sync_fail", 24);
    EXPECT_FALSE(view->isAnimating());
    show({view});
    QList<QImage> frames;
    for (int second = 0; second < 5; ++second) {
        frames << view->grab().toImage();
        Scheduler::shared().advance(1s);
    }
    EXPECT_EQ(frames.lastIndexOf(frames[0], 3), 0);
    EXPECT_EQ(frames[4], frames[0]);
    EXPECT_TRUE(view->isAnimating());
    window.hide();
    EXPECT_FALSE(view->isAnimating());
}

TEST_F(Controls, TheScrollBarsThumbIsDraggedFromEndToEnd)
{
    QScrollArea* area = sized(scrolling(sized(new QWidget, 100, 1'000'000)), 200, 200);
    show({area});
    QScrollBar* bar = area->verticalScrollBar();
    QTest::mousePress(bar, Qt::LeftButton, {}, {5, 2});
    QTest::mouseMove(bar, {5, 199});
    QTest::mouseRelease(bar, Qt::LeftButton, {}, {5, 199});
    EXPECT_EQ(bar->value(), bar->maximum());
}

TEST(Theme, IsLightOnADarkDesktop)
{
    QApplication::setPalette(QPalette(Qt::black));
    applyTheme();
    QWidget window;
    EXPECT_EQ(window.grab().toImage().pixelColor(1, 1), Colors::primaryWhite);
}

} // namespace
} // namespace vantorel
