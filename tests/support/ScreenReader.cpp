#include "tests/support/ScreenReader.h"

#include "tests/support/BusPeers.h"
#include "tests/support/Testing.h"

#include <QAccessible>
#include <QApplication>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QWidget>

namespace vantorel::test {
namespace {

constexpr auto kConnection = "screen reader";
constexpr auto kRegistry = "org.a11y.atspi.Registry";
constexpr auto kAccessible = "org.a11y.atspi.Accessible";
constexpr auto kProperties = "org.freedesktop.DBus.Properties";

/// The members of each event interface, as the bus sends them.
const std::pair<const char*, QStringList> kEvents[]{
    {"org.a11y.atspi.Event.Object", {"PropertyChange",   "BoundsChanged",         "LinkSelected",
                                     "StateChanged",     "ChildrenChanged",       "VisibleDataChanged",
                                     "SelectionChanged", "ModelChanged",          "ActiveDescendantChanged",
                                     "Announcement",     "RowInserted",           "RowReordered",
                                     "RowDeleted",       "ColumnInserted",        "ColumnReordered",
                                     "ColumnDeleted",    "TextBoundsChanged",     "TextSelectionChanged",
                                     "TextChanged",      "TextAttributesChanged", "TextCaretMoved",
                                     "AttributesChanged"}},
    {"org.a11y.atspi.Event.Window",
     {"Activate", "Deactivate", "Create", "Destroy", "Close", "Minimize", "Maximize", "Restore", "Raise",
      "Lower", "Move", "Resize", "Shade", "Unshade", "Reparent", "Restyle"}},
    {"org.a11y.atspi.Event.Focus", {"Focus"}},
};

/// The states of an object, in the order of their bits.
constexpr const char* kStates[]{
    "invalid",         "active",
    "armed",           "busy",
    "checked",         "collapsed",
    "defunct",         "editable",
    "enabled",         "expandable",
    "expanded",        "focusable",
    "focused",         "has tooltip",
    "horizontal",      "iconified",
    "modal",           "multi line",
    "multiselectable", "opaque",
    "pressed",         "resizable",
    "selectable",      "selected",
    "sensitive",       "showing",
    "single line",     "stale",
    "transient",       "vertical",
    "visible",         "manages descendants",
    "indeterminate",   "required",
    "truncated",       "animated",
    "invalid entry",   "supports autocompletion",
    "selectable text", "is default",
    "visited",         "checkable",
    "has popup",       "read only",
};

/// "StateChanged" as a screen reader names it: "state-changed".
QString dashed(const QString& member)
{
    return member.split(QRegularExpression("(?=[A-Z])"), Qt::SkipEmptyParts).join('-').toLower();
}

Remote remoteFrom(const QDBusArgument& argument)
{
    Remote remote;
    QDBusObjectPath path;
    argument.beginStructure();
    argument >> remote.service >> path;
    argument.endStructure();
    remote.path = path.path();
    return remote;
}

/// Text as it is; an object as a `Remote`; the value of a property unwrapped.
QVariant dataFrom(const QVariant& wrapped)
{
    QVariant data = wrapped.canConvert<QDBusVariant>() ? wrapped.value<QDBusVariant>().variant() : wrapped;
    if (data.canConvert<QDBusVariant>())
        data = data.value<QDBusVariant>().variant();
    if (data.userType() == qMetaTypeId<QDBusArgument>()) {
        const auto argument = data.value<QDBusArgument>();
        if (argument.currentSignature() == "(so)")
            return QVariant::fromValue(remoteFrom(argument));
        return {};
    }
    return data;
}

/// Empty for an object that was gone before it could be asked.
QString answer(const QDBusPendingCall& call)
{
    if (call.isError())
        return {};
    const QVariant value = call.reply().arguments().value(0);
    return (value.canConvert<QDBusVariant>() ? value.value<QDBusVariant>().variant() : value).toString();
}

} // namespace

QString Heard::line() const
{
    QString said = QString("%1 %2: %3 %4").arg(event).arg(detail1).arg(role, name);
    if (data.userType() == QMetaType::QString)
        said += " [" + data.toString() + "]";
    return said;
}

ScreenReader::ScreenReader()
    : m_bus(QDBusConnection::connectToBus(AccessibilityBus::address(), kConnection))
{
    for (const auto& [interface, members] : kEvents) {
        for (const QString& member : members)
            m_bus.connect({}, {}, interface, member, this, SLOT(hear(QDBusMessage)));
    }
    // Programs send only the events that someone has asked the registry for.
    for (const char* event : {"object:", "window:", "focus:"})
        call({kRegistry, "/org/a11y/atspi/registry"}, "org.a11y.atspi.Registry", "RegisterEvent", {event});
}

ScreenReader::~ScreenReader()
{
    QDBusConnection::disconnectFromBus(kConnection);
}

QDBusPendingCall ScreenReader::send(const Remote& object, const QString& interface, const QString& method,
                                    const QVariantList& arguments) const
{
    QDBusMessage message = QDBusMessage::createMethodCall(object.service, object.path, interface, method);
    message.setArguments(arguments);
    return m_bus.asyncCall(message);
}

QVariantList ScreenReader::call(const Remote& object, const QString& interface, const QString& method,
                                const QVariantList& arguments) const
{
    QDBusPendingCall pending = send(object, interface, method, arguments);
    if (!waitFor([&] { return pending.isFinished(); }))
        throw std::runtime_error("No answer to " + method.toStdString());
    if (pending.isError())
        throw std::runtime_error((method + ": " + pending.error().message()).toStdString());
    return pending.reply().arguments();
}

QVariant ScreenReader::property(const Remote& object, const QString& interface, const QString& name) const
{
    return call(object, kProperties, "Get", {interface, name}).value(0).value<QDBusVariant>().variant();
}

std::optional<Remote> ScreenReader::application() const
{
    for (const Remote& each : children({kRegistry, "/org/a11y/atspi/accessible/root"})) {
        if (name(each) == QCoreApplication::applicationName())
            return each;
    }
    return std::nullopt;
}

std::optional<Remote> ScreenReader::window(const QString& name) const
{
    const std::optional<Remote> program = application();
    if (!program)
        return std::nullopt;
    for (const Remote& each : children(*program)) {
        if (this->name(each) == name)
            return each;
    }
    return std::nullopt;
}

QList<Remote> ScreenReader::children(const Remote& object) const
{
    QList<Remote> children;
    const auto list = call(object, kAccessible, "GetChildren").value(0).value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd())
        children << remoteFrom(list);
    list.endArray();
    return children;
}

std::optional<Remote> ScreenReader::parent(const Remote& object) const
{
    const QVariant parent = property(object, kAccessible, "Parent");
    const Remote remote = remoteFrom(parent.value<QDBusArgument>());
    return remote.path.endsWith("/null") ? std::nullopt : std::optional(remote);
}

QString ScreenReader::name(const Remote& object) const
{
    return property(object, kAccessible, "Name").toString();
}

QString ScreenReader::description(const Remote& object) const
{
    return property(object, kAccessible, "Description").toString();
}

QString ScreenReader::role(const Remote& object) const
{
    return call(object, kAccessible, "GetRoleName").value(0).toString();
}

QStringList ScreenReader::states(const Remote& object) const
{
    QList<uint> words;
    const auto set = call(object, kAccessible, "GetState").value(0).value<QDBusArgument>();
    set >> words;
    QStringList names;
    for (int bit = 0; bit < int(std::size(kStates)); ++bit) {
        if (words.value(bit / 32) & (1U << (bit % 32)))
            names << kStates[bit];
    }
    return names;
}

QStringList ScreenReader::interfaces(const Remote& object) const
{
    return call(object, kAccessible, "GetInterfaces").value(0).toStringList();
}

QString ScreenReader::text(const Remote& object) const
{
    const int length = property(object, "org.a11y.atspi.Text", "CharacterCount").toInt();
    return call(object, "org.a11y.atspi.Text", "GetText", {0, length}).value(0).toString();
}

double ScreenReader::value(const Remote& object) const
{
    return property(object, "org.a11y.atspi.Value", "CurrentValue").toDouble();
}

QStringList ScreenReader::actions(const Remote& object) const
{
    QStringList names;
    const auto list = call(object, "org.a11y.atspi.Action", "GetActions").value(0).value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        QString name;
        QString description;
        QString keys;
        list.beginStructure();
        list >> name >> description >> keys;
        list.endStructure();
        names << name;
    }
    list.endArray();
    return names;
}

QStringList ScreenReader::labels(const Remote& object) const
{
    constexpr uint kLabelledBy = 2;
    QStringList names;
    const auto set = call(object, kAccessible, "GetRelationSet").value(0).value<QDBusArgument>();
    set.beginArray();
    while (!set.atEnd()) {
        uint type = 0;
        set.beginStructure();
        set >> type;
        set.beginArray();
        while (!set.atEnd()) {
            const Remote target = remoteFrom(set);
            if (type == kLabelledBy)
                names << name(target);
        }
        set.endArray();
        set.endStructure();
    }
    set.endArray();
    return names;
}

QList<Remote> ScreenReader::descendants(const Remote& root) const
{
    QList<Remote> all{root};
    for (const Remote& child : children(root))
        all << descendants(child);
    return all;
}

bool ScreenReader::exists(const Remote& object) const
{
    QDBusPendingCall pending = send(object, kAccessible, "GetRoleName");
    return waitFor([&] { return pending.isFinished(); }) && !pending.isError();
}

QStringList ScreenReader::walk(const Remote& root) const
{
    QStringList seen;
    for (const Remote& each : descendants(root)) {
        if (exists(each))
            seen << role(each) + ": " + name(each);
    }
    return seen;
}

std::optional<Remote> ScreenReader::find(const Remote& root, const QString& role, const QString& name) const
{
    for (const Remote& each : descendants(root)) {
        if (this->role(each) == role && (name.isNull() || this->name(each) == name))
            return each;
    }
    return std::nullopt;
}

void ScreenReader::hear(const QDBusMessage& message)
{
    const QString category = message.interface().section('.', -1).toLower();
    const QString member = dashed(message.member());
    const QString detail = message.arguments().value(0).toString();
    Heard heard{
        .event =
            category == "focus" ? "focus:" : category + ':' + member + (detail.isEmpty() ? "" : ':' + detail),
        .detail1 = message.arguments().value(1).toInt(),
        .detail2 = message.arguments().value(2).toInt(),
        .data = dataFrom(message.arguments().value(3)),
        .source = {message.service(), message.path()},
    };
    // Asked at once, as a screen reader does, so that the answers are those of the moment.
    const Remote source = heard.source;
    m_pending.append({std::move(heard), send(source, kAccessible, "GetRoleName"),
                      send(source, kProperties, "Get", {kAccessible, "Name"})});
}

QList<Heard> ScreenReader::heard() const
{
    if (!waitFor([this] {
            return std::ranges::all_of(m_pending, [](const Pending& each) {
                return each.role.isFinished() && each.name.isFinished();
            });
        }))
        throw std::runtime_error("The program does not say what its objects are");
    QList<Heard> heard;
    for (Pending& each : m_pending) {
        if (each.heard.role.isNull()) {
            each.heard.role = answer(each.role);
            each.heard.name = answer(each.name);
        }
        heard << each.heard;
    }
    return heard;
}

QStringList ScreenReader::lines() const
{
    QStringList lines;
    for (const Heard& each : heard())
        lines << each.line();
    return lines;
}

std::optional<Heard> ScreenReader::lastFocus() const
{
    const QList<Heard> all = heard();
    const auto last =
        std::find_if(all.rbegin(), all.rend(), [](const Heard& each) { return each.event == "focus:"; });
    return last == all.rend() ? std::nullopt : std::optional(*last);
}

QStringList ScreenReader::announcements() const
{
    QStringList said;
    for (const Heard& each : heard()) {
        if (each.event == "object:state-changed:showing" && each.detail1 == 1 && each.role == "notification")
            said << each.name;
    }
    return said;
}

bool ScreenReader::waitToHear(const std::function<bool(const Heard&)>& matches) const
{
    return waitFor([&] { return std::ranges::any_of(heard(), matches); });
}

bool ScreenReader::waitToHear(const QString& line) const
{
    return waitToHear([&](const Heard& heard) { return heard.line() == line; });
}

void ScreenReader::catchUp(QWidget* marker) const
{
    settle();
    const qsizetype before = m_pending.size();
    QAccessibleEvent event(marker, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
    const QString name = QAccessible::queryAccessibleInterface(marker)->text(QAccessible::Name);
    const bool arrived = waitFor([&] {
        const QList<Heard> all = heard();
        return std::any_of(all.begin() + before, all.end(), [&](const Heard& each) {
            return each.event == "object:property-change:accessible-description" && each.name == name;
        });
    });
    if (!arrived)
        throw std::runtime_error("The screen reader does not hear the program");
}

void ScreenReader::clear()
{
    heard();
    m_pending.clear();
}

namespace {

/// Straight to the widget, which passes on what it does not take, as a key from the keyboard goes.
void click(Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        throw std::runtime_error("Nothing has the keyboard focus");
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(focus, &press);
    if (QWidget* still = QApplication::focusWidget()) {
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(still, &release);
    }
}

} // namespace

void press(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    const bool isText = key == Qt::Key_Space && !(modifiers & ~Qt::ShiftModifier);
    click(key, modifiers, isText ? QString(' ') : QString());
}

void type(const QString& text)
{
    for (const QChar character : text) {
        const QChar upper = character.toUpper();
        const auto key = upper.unicode() < 0x80 ? Qt::Key(upper.unicode()) : Qt::Key_unknown;
        click(key, character.isUpper() ? Qt::ShiftModifier : Qt::NoModifier, QString(character));
    }
}

void PrintTo(const Heard& heard, std::ostream* out)
{
    *out << heard.line().toStdString();
}

} // namespace vantorel::test
