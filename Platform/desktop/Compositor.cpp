#include "Platform/desktop/Compositor.h"

#include <QCoreApplication>
#include <QLocalSocket>
#include <QTimer>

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

} // namespace

void move(const QWidget& window, QPoint position)
{
    const QString path = qEnvironmentVariable("SWAYSOCK");
    if (path.isEmpty())
        return;
    const QByteArray command = QStringLiteral("[id=%1] floating enable, move absolute position %2 %3")
                                   .arg(window.winId())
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
