#include "Platform/desktop/Compositor.h"

#include <QGuiApplication>
#include <QLocalSocket>
#include <QTimer>

#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace vantorel::Compositor {
namespace {

constexpr auto kMagic = "i3-ipc";
constexpr uint32_t kRunCommand = 0;
constexpr int kPatienceMs = 2000;

QByteArray message(uint32_t type, const QByteArray& payload)
{
    // The header's numbers are in the byte order of the machine.
    const auto length = static_cast<uint32_t>(payload.size());
    QByteArray bytes(kMagic);
    bytes.append(reinterpret_cast<const char*>(&length), sizeof length);
    bytes.append(reinterpret_cast<const char*>(&type), sizeof type);
    return bytes + payload;
}

QString swaySocket()
{
    return qEnvironmentVariable("SWAYSOCK");
}

/// Which window sway is to move. An X window has an id that sway knows; of a Wayland one sway knows only the
/// process that owns it, so it is the focused window, if that is ours.
QString criteriaFor(const QWidget& window)
{
    return isWaylandClient() ? QStringLiteral("[pid=%1 con_id=__focused__]").arg(getpid())
                             : QStringLiteral("[id=%1]").arg(window.winId());
}

} // namespace

bool isWaylandClient()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool placesWindowsAsAsked()
{
    return !isWaylandClient() || !swaySocket().isEmpty();
}

void move(const QWidget& window, QPoint position)
{
    const QString path = swaySocket();
    if (path.isEmpty())
        return;
    const QByteArray command = QStringLiteral("%1 floating enable, move absolute position %2 %3")
                                   .arg(criteriaFor(window))
                                   .arg(position.x())
                                   .arg(position.y())
                                   .toUtf8();
    // The application holds it, so that it goes at the end even if sway never answers.
    auto* socket = new QLocalSocket(QCoreApplication::instance());
    QObject::connect(socket, &QLocalSocket::connected, socket,
                     [socket, command] { socket->write(message(kRunCommand, command)); });
    // Its answer tells nothing that we would act on.
    QObject::connect(socket, &QLocalSocket::readyRead, socket, &QObject::deleteLater);
    QObject::connect(socket, &QLocalSocket::errorOccurred, socket, &QObject::deleteLater);
    QTimer::singleShot(kPatienceMs, socket, &QObject::deleteLater);
    socket->connectToServer(path);
}

} // namespace vantorel::Compositor
