#include "tests/support/StatusNotifierPanel.h"

#include "tests/support/Testing.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusPendingCall>
#include <QTimer>
#include <QtEndian>

namespace vantorel::test {
namespace {

constexpr auto kWatcher = "org.kde.StatusNotifierWatcher";
constexpr auto kItemPath = "/StatusNotifierItem";
constexpr auto kItem = "org.kde.StatusNotifierItem";
constexpr auto kMenu = "com.canonical.dbusmenu";

QList<QImage> readImages(const QDBusArgument& images)
{
    QList<QImage> read;
    for (images.beginArray(); !images.atEnd(); images.endStructure()) {
        int width = 0;
        int height = 0;
        QByteArray argb;
        images.beginStructure();
        images >> width >> height >> argb;
        QImage image(width, height, QImage::Format_ARGB32);
        if (argb.size() == image.sizeInBytes())
            qFromBigEndian<QRgb>(argb.constData(), width * height, image.bits());
        read << (argb.size() == image.sizeInBytes() ? image : QImage());
    }
    images.endArray();
    return read;
}

} // namespace

StatusNotifierPanel::StatusNotifierPanel(bool isShell)
    : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, kWatcher))
{
    m_bus.registerObject("/StatusNotifierWatcher", this, QDBusConnection::ExportScriptableContents);
    if (isShell)
        m_bus.registerService("org.gnome.Shell");
    m_bus.registerService(kWatcher);
}

StatusNotifierPanel::~StatusNotifierPanel()
{
    m_bus.unregisterService(kWatcher);
    QDBusConnection::disconnectFromBus(kWatcher);
}

void StatusNotifierPanel::RegisterStatusNotifierItem(const QString& service)
{
    ++m_registrations;
    // As panels do, it takes a name that it has taken before for no news, and tells its host nothing.
    if (m_taken.contains(service))
        return;
    if (std::exchange(m_isMissing, false)) {
        m_taken << service;
        Q_EMIT StatusNotifierHostRegistered();
        return;
    }
    if (!std::exchange(m_isRefusing, false)) {
        m_taken << service;
        if (std::exchange(m_listenedTo, service) != service)
            m_bus.connect(service, kItemPath, kItem, "NewIcon", this, SLOT(iconChanged()));
        m_item = service;
        return;
    }
    setDelayedReply(true);
    Q_EMIT StatusNotifierHostRegistered();
    const QDBusMessage refusal = message().createErrorReply(QDBusError::UnknownObject, "Not ready");
    QTimer::singleShot(std::chrono::milliseconds(50), this, [this, refusal] { m_bus.send(refusal); });
}

QImage StatusNotifierPanel::icon()
{
    const QList<QImage> offered = icons();
    return offered.isEmpty() ? QImage() : offered.last();
}

QList<QImage> StatusNotifierPanel::icons()
{
    return readImages(itemProperty("IconPixmap").value<QDBusArgument>());
}

QString StatusNotifierPanel::toolTip()
{
    const auto tip = itemProperty("ToolTip").value<QDBusArgument>();
    QString iconName;
    QString title;
    tip.beginStructure();
    readImages(tip >> iconName);
    tip >> title;
    tip.endStructure();
    return title;
}

QString StatusNotifierPanel::signatureOf(const QString& property)
{
    const QVariant value = itemProperty(property);
    if (value.metaType() == QMetaType::fromType<QDBusArgument>())
        return value.value<QDBusArgument>().currentSignature();
    return QString::fromLatin1(QDBusMetaType::typeToSignature(value.metaType()));
}

void StatusNotifierPanel::click(Qt::MouseButton button, QPoint at)
{
    call(kItemPath, kItem, button == Qt::RightButton ? "ContextMenu" : "Activate", {at.x(), at.y()});
}

QList<StatusNotifierPanel::Entry> StatusNotifierPanel::menu()
{
    const auto read = [](const QVariant& node, QVariantList& children) {
        const auto fields = node.value<QDBusArgument>();
        Entry entry;
        fields.beginStructure();
        fields >> entry.id >> entry.properties >> children;
        fields.endStructure();
        return entry;
    };
    const QString path = itemProperty("Menu").value<QDBusObjectPath>().path();
    QVariantList children;
    read(call(path, kMenu, "GetLayout", {0, -1, QStringList()}).value(1), children);

    QList<Entry> entries;
    QVariantList grandchildren;
    for (const QVariant& child : children)
        entries << read(child, grandchildren);
    return entries;
}

uint StatusNotifierPanel::menuRevision()
{
    return call(itemProperty("Menu").value<QDBusObjectPath>().path(), kMenu, "GetLayout",
                {0, 0, QStringList()})
        .value(0)
        .toUInt();
}

void StatusNotifierPanel::choose(int id)
{
    call(itemProperty("Menu").value<QDBusObjectPath>().path(), kMenu, "Event",
         {id, "clicked", QVariant::fromValue(QDBusVariant(0)), 0U});
    settle();
}

QVariantList StatusNotifierPanel::call(const QString& path, const QString& interface, const QString& method,
                                       const QVariantList& arguments)
{
    QDBusMessage request = QDBusMessage::createMethodCall(m_item, path, interface, method);
    request.setArguments(arguments);
    const QDBusPendingCall pending = m_bus.asyncCall(request);
    if (!waitFor([&] { return pending.isFinished(); }) || pending.isError())
        throw std::runtime_error((method + ": " + pending.error().message()).toStdString());
    return pending.reply().arguments();
}

QVariant StatusNotifierPanel::itemProperty(const QString& name)
{
    return call(kItemPath, "org.freedesktop.DBus.Properties", "Get", {kItem, name})
        .value(0)
        .value<QDBusVariant>()
        .variant();
}

} // namespace vantorel::test
