#include "Platform/desktop/Compositor.h"

#include "tests/support/Testing.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <cstring>

namespace vantorel::test {
namespace {

TEST(Compositor, AsksSwayToMoveTheWindowByItsIdAndOnlyWhereSwayListens)
{
    const QTemporaryDir folder;
    QLocalServer sway;
    ASSERT_TRUE(sway.listen(folder.filePath("ipc.sock")));
    QByteArray received;
    QObject::connect(&sway, &QLocalServer::newConnection, [&] {
        QLocalSocket* client = sway.nextPendingConnection();
        QObject::connect(client, &QLocalSocket::readyRead, [&, client] { received += client->readAll(); });
    });
    QWidget window;

    Compositor::move(window, {876, 32});
    settle();
    EXPECT_TRUE(received.isEmpty());

    qputenv("SWAYSOCK", sway.fullServerName().toUtf8());
    const auto restore = qScopeGuard([] { qunsetenv("SWAYSOCK"); });
    Compositor::move(window, {876, 32});
    const QByteArray command =
        QString("[id=%1] floating enable, move absolute position 876 32").arg(window.winId()).toUtf8();
    ASSERT_EVENTUALLY(received.size() >= 14 + command.size());
    EXPECT_EQ(received.left(6), "i3-ipc");
    uint32_t length = 0;
    uint32_t type = 1;
    std::memcpy(&length, received.constData() + 6, sizeof length);
    std::memcpy(&type, received.constData() + 10, sizeof type);
    EXPECT_EQ(length, static_cast<uint32_t>(command.size()));
    EXPECT_EQ(type, 0U);
    EXPECT_EQ(received.mid(14), command);
}

} // namespace
} // namespace vantorel::test
