#include "Common/Localization.h"
#include "tests/support/Testing.h"
#include "toolkit/CookieHeaderString.h"
#include "toolkit/HoverControls.h"
#include "toolkit/Label.h"
#include "toolkit/Layout.h"
#include "toolkit/TooltipBubble.h"

#include <QCoreApplication>
#include <QFontInfo>
#include <QHelpEvent>
#include <QTextDocumentFragment>
#include <QToolTip>

namespace vantorel {
namespace {

using namespace testing;

const QStringList kHostileNames{
    "<h1>big</h1><img src=x>", "one\ntwo\r\nthree\u2028four",
    "שלום עולם.txt",           QString("gpj") + QChar(0x202E) + "exe",
    QString(4000, 'W'),        "a" + QString(300, QChar(0x0301)),
};

QStringList linesOf(const QString& text, const TextFlow& flow, int width = QWIDGETSIZE_MAX)
{
    return TextBlock({text, {}}, flow, width).lines();
}

TEST(Text, NoNameChangesAnythingAroundIt)
{
    const auto geometry = [](const QString& name, bool isHovering) {
        QWidget* text = new Label(name);
        if (isHovering) {
            delete text;
            text = new HoveringText({name, {}}, {}, {});
        }
        auto* after = new Label("after");
        auto* below = new Label("below");
        const std::unique_ptr<QWidget> window(
            group(column({}, {row({}, {expanding(row({}, {text, stretch()})), after}), below, stretch()})));
        window->resize(300, 100);
        window->show();
        return QList{window->rect(), after->geometry(), below->geometry()};
    };
    for (const bool isHovering : {false, true}) {
        for (const QString& name : kHostileNames)
            EXPECT_EQ(geometry(name, isHovering), geometry("plain", isHovering)) << qPrintable(name.left(20));
    }
}

TEST(Text, OneLineHasNoBreaksAndCannotBeTurnedAround)
{
    EXPECT_THAT(linesOf("a\r\nb\tc\u2029d", {}), ElementsAre("a b c d"));
    EXPECT_THAT(linesOf(kHostileNames[3], {}), ElementsAre("gpjexe"));
    EXPECT_THAT(linesOf("a\nb", {.maxLines = 0}), ElementsAre("a", "b"));
}

TEST(Text, WrapsBetweenWordsUnlessItMayBreakAnywhere)
{
    const int width = TextBlock({"go further", {}}, {}).size().width();
    EXPECT_THAT(linesOf("go further ahead", {.maxLines = 0}, width), ElementsAre("go further ", "ahead"));
    const QStringList anywhere = linesOf("go furtherahead", {.maxLines = 0, .breaksAnywhere = true}, width);
    ASSERT_EQ(anywhere.size(), 2);
    EXPECT_TRUE(anywhere[0].startsWith("go further"));
    EXPECT_EQ(anywhere.join(""), "go furtherahead");
}

TEST(Text, IsShortenedOnlyWhenItMustBeAndNeverInsideACharacter)
{
    const QString name = "Quarterly report for the board, final.xlsx";
    const int width = TextBlock({name, {}}, {}).size().width();
    EXPECT_THAT(linesOf(name, {}, width), ElementsAre(name));
    EXPECT_THAT(linesOf(name, {}, width - 1).value(0).toStdString(), MatchesRegex("Quarterly report.*…"));
    EXPECT_THAT(linesOf(name, {.elide = Qt::ElideMiddle}, width / 2).value(0).toStdString(),
                MatchesRegex("Quart.*….*\\.xlsx"));

    for (int room = 0; room < 120; room += 7) {
        const TextBlock block({QString("𠮷").repeated(50), {}}, {.elide = Qt::ElideMiddle}, room);
        EXPECT_TRUE(block.lines().value(0).isValidUtf16());
        EXPECT_LE(block.size().width(), std::max(room, Fonts::defaultSize));
    }
}

TEST(Text, WrapsInsideALongWordAndEndsAfterItsLastLine)
{
    const QString word(100, 'm');
    EXPECT_EQ(linesOf(word, {.maxLines = 0}, 200).join(""), word);
    EXPECT_LE(TextBlock({word, {}}, {.maxLines = 0}, 200).size().width(), 200);

    for (const QString& text : {word, QString("1\n2\n3"), QString(4000, '\n')}) {
        const QStringList lines = linesOf(text, {.maxLines = 2}, 200);
        ASSERT_EQ(lines.size(), 2);
        EXPECT_TRUE(lines.last().endsWith(u'…'));
    }
}

TEST(Text, AShortenedLabelShowsItsWholeTextAsALiteralToolTip)
{
    const QString name = "<b>bold</b> & <img src=x>";
    Label label(name);
    const auto toolTipAt = [&](int width) {
        label.resize(width, 21);
        label.show();
        QHelpEvent event(QEvent::ToolTip, {1, 1}, label.mapToGlobal(QPoint(1, 1)));
        QCoreApplication::sendEvent(&label, &event);
        return QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText();
    };
    EXPECT_EQ(toolTipAt(500), "");
    EXPECT_EQ(toolTipAt(50), name);
    EXPECT_LT(plainToolTip(QString(4000, 'W')).size(), 1000);
}

TEST(Text, ABubbleHasAtMostFourLinesAndStaysInItsContainer)
{
    QWidget container;
    container.resize(400, 300);
    auto* bubble = new TooltipBubble(&container);
    bubble->showAt("1\n2\n3\n4", {200, 150}, 200);
    const int fourLines = bubble->height();
    bubble->showAt(QString(4000, 'W'), {395, 2}, 200);
    EXPECT_EQ(bubble->height(), fourLines);
    EXPECT_LE(bubble->width(), 200);
    EXPECT_TRUE(container.rect().contains(bubble->geometry()));
}

TEST(Fonts, FollowTheAppLanguage)
{
    const QMap<QString, QString> regions{{"ko", "KR"}, {"ja", "JP"}, {"zh-Hans", "SC"}, {"zh-Hant", "TC"}};
    for (const auto& [language, region] : regions.asKeyValueRange()) {
        setAppLanguage(language);
        EXPECT_EQ(QFontInfo(Fonts::boldFont()).family(), "Noto Sans CJK " + region);
    }
}

TEST(CookieHeaderString, KeepsThePairOfEachLine)
{
    const std::pair<QString, QString> cases[]{
        {"a=1; Path=/; HttpOnly\nb=2; Domain=x", "a=1; b=2"},
        {"a=1;Path=/", "a=1;Path=/"},
        {"", ""},
        {"a=1\n\nb=2\n", "a=1; ; b=2; "},
    };
    for (const auto& [text, header] : cases)
        EXPECT_EQ(cookieHeaderString(text), header);
}

} // namespace
} // namespace vantorel
