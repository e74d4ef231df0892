#include "Platform/desktop/Accessibility.h"
#include "Platform/desktop/Window.h"
#include "tests/support/BusPeers.h"
#include "tests/support/Testing.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// What a screen reader gets: the tree and the events as they go over the accessibility bus, asked and heard
// as a screen reader asks and hears them.

namespace vantorel::test {
namespace {

using testing::Contains;

/// An object on the accessibility bus.
struct Remote {
    QString service;
    QString path;
};

class ScreenReader : public QObject {
    Q_OBJECT
public:
    ScreenReader()
        : m_bus(QDBusConnection::connectToBus(AccessibilityBus::address(), "screen reader"))
    {
        for (const auto& [interface, member] : {std::pair{"org.a11y.atspi.Event.Object", "StateChanged"},
                                                {"org.a11y.atspi.Event.Window", "Activate"}}) {
            m_bus.connect({}, {}, interface, member, this, SLOT(hear(QDBusMessage)));
        }
        // Programs send only the events that someone has asked the registry for.
        for (const char* event : {"object:state-changed:", "window:"})
            call({kRegistry, "/org/a11y/atspi/registry"}, "org.a11y.atspi.Registry", "RegisterEvent",
                 {event});
    }

    ~ScreenReader() override { QDBusConnection::disconnectFromBus("screen reader"); }

    /// Calls without holding up the program, whose interfaces answer on this very thread.
    QVariantList call(const Remote& object, const QString& interface, const QString& method,
                      const QVariantList& arguments = {}) const
    {
        QDBusMessage message = QDBusMessage::createMethodCall(object.service, object.path, interface, method);
        message.setArguments(arguments);
        QDBusPendingCall pending = m_bus.asyncCall(message);
        if (!waitFor([&] { return pending.isFinished(); }))
            throw std::runtime_error("No answer to " + method.toStdString());
        return pending.reply().arguments();
    }

    QList<Remote> children(const Remote& object) const
    {
        QList<Remote> children;
        const auto list = call(object, kAccessible, "GetChildren").value(0).value<QDBusArgument>();
        list.beginArray();
        while (!list.atEnd()) {
            Remote child;
            QDBusObjectPath path;
            list.beginStructure();
            list >> child.service >> path;
            list.endStructure();
            child.path = path.path();
            children << child;
        }
        list.endArray();
        return children;
    }

    QString name(const Remote& object) const
    {
        const QVariant name =
            call(object, "org.freedesktop.DBus.Properties", "Get", {kAccessible, "Name"}).value(0);
        return name.value<QDBusVariant>().variant().toString();
    }

    QString role(const Remote& object) const
    {
        return call(object, kAccessible, "GetRoleName").value(0).toString();
    }

    /// Each object beneath `root`, as "role: name".
    QStringList walk(const Remote& root) const
    {
        QStringList seen{role(root) + ": " + name(root)};
        for (const Remote& child : children(root))
            seen << walk(child);
        return seen;
    }

    /// Our program, once it has joined the desktop.
    std::optional<Remote> application() const
    {
        for (const Remote& each : children({kRegistry, "/org/a11y/atspi/accessible/root"})) {
            if (name(each) == QCoreApplication::applicationName())
                return each;
        }
        return std::nullopt;
    }

    /// What was heard, as "member detail: role name".
    QStringList heard() const
    {
        QStringList heard;
        for (const QDBusMessage& message : m_heard) {
            const Remote source{message.service(), message.path()};
            heard << QString("%1 %2 %3: %4 %5")
                         .arg(message.member(), message.arguments().value(0).toString())
                         .arg(message.arguments().value(1).toInt())
                         .arg(role(source), name(source));
        }
        return heard;
    }

private Q_SLOTS:
    void hear(const QDBusMessage& message) { m_heard << message; }

private:
    static constexpr auto kRegistry = "org.a11y.atspi.Registry";
    static constexpr auto kAccessible = "org.a11y.atspi.Accessible";

    QDBusConnection m_bus;
    QList<QDBusMessage> m_heard;
};

TEST(AccessibilityBus, AScreenReaderFindsTheWindowItsRolesAndHearsAnAnnouncementOnce)
{
    qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    const AccessibilityBus bus;
    ScreenReader reader;
    // Qt looks for the desktop's accessibility at the first question whether a screen reader is there.
    QAccessible::isActive();
    ASSERT_EVENTUALLY(reader.application());

    auto* content = new QWidget;
    auto* title = new QLabel("Sending logs");
    accessibility::setRole(title, QAccessible::Heading);
    auto* tab = new QPushButton("Failed");
    tab->setCheckable(true);
    accessibility::setRole(tab, QAccessible::PageTab);
    auto* layout = new QVBoxLayout(content);
    layout->addWidget(title);
    layout->addWidget(tab);
    Window window({.title = "Settings"}, content);
    window.bringToFront();
    ASSERT_EVENTUALLY(window.isActiveWindow());

    const Remote application = *reader.application();
    ASSERT_EVENTUALLY(reader.children(application).size() == 1);
    const QStringList tree = reader.walk(reader.children(application).first());
    EXPECT_EQ(tree.value(0), "frame: Settings") << tree.join('\n').toStdString();
    EXPECT_THAT(tree, Contains("heading: Sending logs")) << tree.join('\n').toStdString();
    EXPECT_THAT(tree, Contains("page tab: Failed")) << tree.join('\n').toStdString();

    // A window says its name as it comes to the front.
    EXPECT_THAT(reader.heard(), Contains("Activate  0: frame Settings"))
        << reader.heard().join('\n').toStdString();

    accessibility::announce(tab, "The information has been copied.");
    const QString said = "StateChanged showing 1: notification The information has been copied.";
    ASSERT_EVENTUALLY(reader.heard().contains(said));
    settle();
    EXPECT_EQ(reader.heard().count(said), 1) << reader.heard().join('\n').toStdString();
}

} // namespace
} // namespace vantorel::test

#include "AccessibilityBusTest.moc"
