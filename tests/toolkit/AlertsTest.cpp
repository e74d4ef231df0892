#include "Common/Localization.h"
#include "Platform/system/Scheduler.h"
#include "tests/toolkit/Input.h"
#include "toolkit/Button.h"
#include "toolkit/CommonErrorView.h"
#include "toolkit/CommonPopupView.h"
#include "toolkit/DriveAlert.h"
#include "toolkit/DriveInfoAlertWindow.h"
#include "toolkit/Images.h"
#include "toolkit/VantorelAlert.h"

#include <QScreen>
#include <QShortcut>

namespace vantorel {
namespace {

using namespace test;
using namespace testing;

class Alerts : public Test {
protected:
    void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    Action note(const QString& what)
    {
        return [this, what] { heard << what; };
    }

    QString takeHeard() { return std::exchange(heard, {}).join(' '); }

    static QWidget& alert()
    {
        if (!waitFor([] {
                return QApplication::activeModalWidget()
                       && QApplication::activeModalWidget()->isActiveWindow();
            }))
            throw std::logic_error("No alert came up");
        return *QApplication::activeModalWidget();
    }

    QStringList heard;
};

TEST_F(Alerts, OnlyTheChosenButtonActs)
{
    const QString cancel = localized("alert_cancel");
    struct Case {
        QStringList buttons;
        std::function<void(QWidget&)> answer;
        QString acted;
    };
    const auto pressing = [](Qt::Key key) { return [key](QWidget& window) { type(window, key); }; };
    const Case cases[]{
        {{"a", "b", "c"}, [](QWidget& window) { clickOver(findButton(&window, "b")); }, "b"},
        {{"a", "b"}, pressing(Qt::Key_Return), "a"},
        {{"a", "b"}, pressing(Qt::Key_Escape), ""},
        {{"a", cancel}, pressing(Qt::Key_Escape), cancel},
        {{"a", cancel}, &QWidget::close, cancel},
        {{}, [](QWidget& window) { clickOver(findButton(&window, localized("alert_confirm"))); }, ""},
    };
    for (const auto& [titles, answer, acted] : cases) {
        QList<VantorelAlert::ButtonItem> buttons;
        for (const QString& title : titles)
            buttons.append({title, note(title)});
        VantorelAlert::show({}, "Message", VantorelAlert::Style::warning, buttons);
        const QPointer<QWidget> window = &alert();
        answer(*window);
        TearDown();
        EXPECT_FALSE(window);
        EXPECT_EQ(takeHeard(), acted);
    }
}

TEST_F(Alerts, TheStyleShowsInTheIcon)
{
    // The large image first, then the one in its corner.
    const std::pair<VantorelAlert::Style, QString> cases[]{
        {VantorelAlert::Style::informational, "AppIcon_kx"},
        {VantorelAlert::Style::warning, "AppIcon_kx ic36_alert_warning"},
        {VantorelAlert::Style::critical, "ic36_alert_warning AppIcon_kx"},
    };
    for (const auto& [style, images] : cases) {
        VantorelAlert::show("Title", "Message", style);
        QWidget& window = alert();
        QStringList shown;
        for (const ImageView* image : window.findChildren<ImageView*>())
            shown << image->image();
        EXPECT_EQ(shown.join(' '), images);
        window.close();
        TearDown();
    }
}

TEST_F(Alerts, AQuestionAnswersItsIndexAndGoesWithItsTask)
{
    std::optional<int> choice;
    const auto ask = [](std::optional<int>* result) -> Task<> {
        *result = co_await VantorelAlert::ask("Title", "Message", VantorelAlert::Style::critical, {"a", "b"});
    };
    {
        TaskScope scope;
        scope.launch(ask(&choice));
        clickOver(findButton(&alert(), "b"));
        ASSERT_EVENTUALLY(choice == 1);
        scope.launch(ask(&choice));
        EXPECT_TRUE(alert().isVisible());
    }
    EXPECT_FALSE(QApplication::activeModalWidget());
}

TEST_F(Alerts, AlertsComeOneAtATimeEachAfterTheActionOfTheOneBefore)
{
    const auto isUp = [](const QString& title) {
        return waitFor([&] {
            return QApplication::activeModalWidget()
                   && QApplication::activeModalWidget()->accessibleName() == title;
        });
    };
    VantorelAlert::show("One", "Message", VantorelAlert::Style::critical,
                        {{"a", [this] {
                              heard << "a";
                              if (QApplication::activeModalWidget())
                                  heard << "with another";
                          }}});
    VantorelAlert::show("Two", "Message", VantorelAlert::Style::informational, {{"b", note("b")}});
    ASSERT_TRUE(isUp("One"));
    EXPECT_FALSE(std::ranges::any_of(QApplication::topLevelWidgets(), [](const QWidget* each) {
        return each->isVisible() && each->accessibleName() == "Two";
    }));
    {
        TaskScope scope;
        scope.launch([]() -> Task<> { co_await VantorelAlert::ask("Three", "Dropped"); }());
        clickOver(findButton(&alert(), "a"));
        TearDown();
        ASSERT_TRUE(isUp("Two"));
    }
    clickOver(findButton(&alert(), "b"));
    TearDown();
    EXPECT_FALSE(QApplication::activeModalWidget());
    EXPECT_EQ(takeHeard(), "a b");
}

TEST_F(Alerts, AnOpenAlertDoesNotHoldUpQuitting)
{
    VantorelAlert::show("One", "Message", VantorelAlert::Style::warning, {{"a", note("a")}});
    VantorelAlert::show("Two", "Message");
    post(qApp, QCoreApplication::quit);
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_THAT(heard, IsEmpty());
}

TEST_F(Alerts, HugeTextsAndLongTitlesStayOnTheScreenUncut)
{
    const QString title = "A rather long button title";
    VantorelAlert::show(QString(4000, 'W'), QString(4000, '\n'), VantorelAlert::Style::warning,
                        {{title}, {title}});
    QWidget& window = alert();
    EXPECT_EQ(window.width(), 380);
    EXPECT_TRUE(window.screen()->geometry().contains(window.geometry()));
    EXPECT_GE(findButton(&window, title)->width(), findButton(&window, title)->sizeHint().width());
    window.close();
}

TEST_F(Alerts, TheInformationDialogReportsExactlyOnce)
{
    struct Case {
        int ticks;
        bool confirms;
        QString report;
    };
    for (const auto& [ticks, confirms, report] :
         {Case{0, true, "10"}, {1, true, "11"}, {2, true, "10"}, {1, false, "00"}}) {
        auto* window = new DriveInfoAlertWindow("ic36_alert_warning", "Title", "Message", "Never again", "OK",
                                                [this](bool confirmed, bool suppressed) {
                                                    heard << QString("%1%2").arg(confirmed).arg(suppressed);
                                                });
        window->present();
        for (int tick = 0; tick < ticks; ++tick)
            clickOver(findButton(&alert(), "Never again"));
        // Kept, to see that closing it again reports nothing more.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        if (confirms)
            type(alert(), Qt::Key_Return);
        window->close();
        window->reject();
        delete window;
        EXPECT_EQ(takeHeard(), report);
    }
}

TEST_F(Alerts, ACardOverAWindowTakesAllInputUntilItIsAnswered)
{
    auto* beneath = new SettingButton("Beneath", note("beneath"));
    QWidget host;
    host.setLayout(column({}, {beneath, stretch()}));
    host.resize(500, 500);
    new QShortcut(Qt::Key_Escape, &host, note("shortcut"));
    showActive(host);

    (new DriveAlert("Delete?", {}, "Yes", "No", note("yes"), note("no")))->showOver(&host);
    clickOver(beneath);
    QStringList stops;
    for (int tab = 0; tab < 3; ++tab) {
        type(host, Qt::Key_Tab);
        stops << host.focusWidget()->accessibleName();
    }
    EXPECT_THAT(stops, ElementsAre("No", "Yes", "No"));
    type(host, Qt::Key_Escape);
    type(host, Qt::Key_Space);
    EXPECT_EQ(takeHeard(), "no beneath");

    const Overlay* overlay = (new DriveAlert("Done", "Text", "OK", {}, note("ok")))->showOver(&host);
    EXPECT_EQ(overlay->findChildren<QAbstractButton*>().size(), 1);
    host.resize(600, 600);
    ASSERT_EVENTUALLY(overlay->size() == QSize(600, 600));
    for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Return})
        type(host, key);
    EXPECT_EQ(takeHeard(), "ok");
}

TEST_F(Alerts, ACardFadesInAndOutAndLeavesNothingBehind)
{
    Panel host({.fill = Qt::red});
    host.resize(500, 500);
    showActive(host);
    auto* card = new DriveAlert("Done", {}, "OK");
    const QPointer<Overlay> overlay = card->showOver(&host);
    const auto colorOfCard = [&, spot = card->pos() + QPoint(10, card->height() / 2)] {
        return host.grab().toImage().pixelColor(spot);
    };
    EXPECT_EQ(colorOfCard(), Qt::red);
    ASSERT_EVENTUALLY(colorOfCard() == Qt::white && !card->graphicsEffect());

    overlay->dismiss();
    EXPECT_EQ(colorOfCard(), Qt::white);
    EXPECT_EQ(host.childAt(250, 250), nullptr);
    ASSERT_EVENTUALLY(host.children().isEmpty());
}

TEST_F(Alerts, ThePopupActsThenHidesThenTellsButStaysForItsLink)
{
    CommonPopupView popup({.title = "Plain",
                           .attributedTitle = AttributedString("Styled", {}),
                           .onModal = true,
                           .primaryButtonText = "Now",
                           .primaryButtonAction = [&] { heard << (popup.isVisible() ? "shown" : "hidden"); },
                           .secondaryButtonText = "Later",
                           .detailAction = note("details"),
                           .detailButtonText = "Details"},
                          [&] { heard << (popup.isVisible() ? "shown" : "hidden"); });
    showActive(popup);
    EXPECT_EQ(QApplication::activeModalWidget(), &popup);
    EXPECT_THAT(textsOf(&popup), ElementsAre("Styled", ""));
    EXPECT_FALSE(findButton(&popup, "Later"));
    clickOver(findButton(&popup, "Details"));
    clickOver(findButton(&popup, "Now"));
    EXPECT_EQ(takeHeard(), "details shown hidden");
    EXPECT_FALSE(QApplication::activeModalWidget());
}

TEST_F(Alerts, ThePopupsTitleKeepsTheIconsRowWithOrWithoutTheIcon)
{
    // The row stays in the column either way: its spacing below, and the disc when there is one.
    for (const auto& [showIcon, top] : {std::pair{false, 24 + 16}, {true, 24 + 32 + 16}}) {
        CommonPopupView popup({.title = "Title", .showIcon = showIcon, .primaryButtonText = "OK"});
        popup.show();
        const auto labels = popup.findChildren<QLabel*>();
        const auto title = std::ranges::find(labels, QString("Title"), &QLabel::text);
        ASSERT_NE(title, labels.end());
        EXPECT_EQ((*title)->mapTo(&popup, QPoint()).y(), top) << showIcon;
    }
}

TEST_F(Alerts, APopupsActionMayDeleteIt)
{
    std::unique_ptr<CommonPopupView> popup;
    popup = std::make_unique<CommonPopupView>(
        CommonPopupConfig{.primaryButtonText = "Now", .primaryButtonAction = [&] { popup.reset(); }},
        note("closed"));
    popup->show();
    findButton(popup.get(), "Now")->click();
    EXPECT_EQ(takeHeard(), "closed");
}

TEST_F(Alerts, TheErrorPageKeepsItsSizeAndThrottlesOnlyItsMainButton)
{
    Scheduler::shared().freeze();
    const QString huge(4000, 'W');
    CommonErrorView page({huge, {huge, huge}, "Retry", note("retry"), "Back", note("back")});
    showActive(page);
    for (const char* title : {"Retry", "Retry", "Back", "Back"})
        clickOver(findButton(&page, title));
    EXPECT_EQ(takeHeard(), "retry back back");
    EXPECT_EQ(page.size(), QSize(400, 640));

    // Neither button changes under the pointer.
    for (const char* title : {"Retry", "Back"}) {
        QAbstractButton* button = findButton(&page, title);
        QTest::mouseMove(page.windowHandle(), button->mapTo(&page, button->rect().center()));
        ASSERT_EVENTUALLY(button->underMouse());
        const QImage hovered = button->grab().toImage();
        QTest::mouseMove(page.windowHandle(), {5, 5});
        ASSERT_EVENTUALLY(!button->underMouse());
        EXPECT_EQ(button->grab().toImage(), hovered) << title;
    }
}

} // namespace
} // namespace vantorel
