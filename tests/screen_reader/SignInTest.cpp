#include "QXLogin/SSOLogin.h"
#include "tests/support/ScreenReading.h"
#include "tests/support/TestServer.h"

#include <QApplication>
#include <QLineEdit>

namespace vantorel::test {
namespace {

using testing::IsEmpty;

/// Characters that no text of the window holds, so that any one of them on the bus comes from the password.
constexpr auto kPassword = "Z9Q~X#";

struct SignInWindow : ScreenReading {
    SignInWindow()
    {
        server.answer("POST", "/login/desktop", TestServer::refusal("LOGIN_FAIL", {}, 401));
        SSOLogin::shared().login(false);
        if (!waitFor([this] { return reader.window("Vantorel").has_value(); }))
            throw std::runtime_error("No sign-in window on the bus");
    }

    /// What the screen reader can learn that holds a character of the password: text of an event, or the
    /// name, description or text of an object of the window.
    QStringList leaks() const
    {
        const auto leaks = [](const QString& text) {
            return std::ranges::any_of(QString(kPassword),
                                       [&](QChar character) { return text.contains(character); });
        };
        QStringList found;
        for (const Heard& heard : reader.heard()) {
            const bool isText = heard.data.userType() == QMetaType::QString;
            if ((isText && leaks(heard.data.toString())) || leaks(heard.name))
                found << heard.line();
        }
        for (const Remote& object : reader.descendants(*reader.window("Vantorel"))) {
            const bool hasText = reader.interfaces(object).contains("org.a11y.atspi.Text");
            for (const QString& text : {reader.name(object), reader.description(object),
                                        hasText ? reader.text(object) : QString()}) {
                if (leaks(text))
                    found << reader.role(object) + ": " + text;
            }
        }
        return found;
    }

    qsizetype count(const QString& event, const QString& name) const
    {
        return std::ranges::count_if(
            reader.heard(), [&](const Heard& heard) { return heard.event == event && heard.name == name; });
    }

    TestServer server;
};

TEST_F(SignInWindow, NoCharacterOfThePasswordReachesTheBusAsItIsTypedOrCleared)
{
    ASSERT_EVENTUALLY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
    type("mina@example.com");
    press(Qt::Key_Tab);
    type(kPassword);
    ASSERT_TRUE(reader.waitToHear([](const Heard& heard) {
        return heard.event == "object:text-caret-moved" && heard.name == "Password" && heard.detail1 == 6;
    })) << said();
    // Each character is heard as typed, though not which.
    EXPECT_EQ(count("object:text-changed:insert", "Password"), 6) << said();
    EXPECT_THAT(leaks(), IsEmpty()) << said();

    // The service refuses, and the field is cleared for another try.
    press(Qt::Key_Return);
    ASSERT_TRUE(reader.waitToHear([](const Heard& heard) {
        return heard.event == "object:text-changed:delete" && heard.name == "Password";
    })) << said();
    ASSERT_EVENTUALLY(!reader.announcements().isEmpty());
    EXPECT_THAT(leaks(), IsEmpty()) << said();
}

} // namespace
} // namespace vantorel::test
