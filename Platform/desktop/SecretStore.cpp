#include "Platform/desktop/SecretStore.h"

#include "Platform/desktop/Bus.h"
#include "Platform/desktop/SecretCipher.h"
#include "Platform/system/Folders.h"

#include <QDBusMetaType>
#include <QGuiApplication>

#include <deque>

namespace vantorel {

struct KeyringSecret {
    QDBusObjectPath session{"/"};
    QByteArray iv;
    QByteArray bytes;
    QString contentType = "application/octet-stream";
    BUS_FIELDS(session, iv, bytes, contentType)
};

} // namespace vantorel

namespace vantorel::SecretStore {
namespace {

using Attributes = QMap<QString, QString>;
using Paths = QList<QDBusObjectPath>;

constexpr auto kNoObject = "/";
constexpr auto kDefaultAlias = "default";

/// Long enough to type the keyring's password.
constexpr Duration kPromptLimit = 2min;

BusObject object(const QString& path, const QString& kind)
{
    return {"org.freedesktop.secrets", path, "org.freedesktop.Secret." + kind};
}

BusObject service()
{
    return object("/org/freedesktop/secrets", "Service");
}

QString pathIn(const QDBusMessage& reply, qsizetype index = 0)
{
    return argument<QDBusObjectPath>(reply, index).path();
}

QVariant attributesOf(const QString& key)
{
    return QVariant::fromValue(Attributes{{"application", Folders::instanceName()}, {"key", key}});
}

/// An encrypted channel. Each request has its own, so a keyring that restarts in between does not matter.
class Session {
public:
    Session() = default;
    Q_DISABLE_COPY_MOVE(Session)
    ~Session()
    {
        if (!m_path.path().isEmpty())
            QDBusConnection::sessionBus().send(object(m_path.path(), "Session").message("Close"));
    }

    Task<> open()
    {
        const QDBusMessage reply =
            co_await service().call("OpenSession", {SecretCipher::kAlgorithm,
                                                    QVariant::fromValue(QDBusVariant(m_cipher.publicKey()))});
        m_path = argument<QDBusObjectPath>(reply, 1);
        m_cipher.agree(argument<QDBusVariant>(reply).variant().toByteArray());
    }

    QVariant seal(const QByteArray& secret) const
    {
        const auto [iv, bytes] = m_cipher.seal(secret);
        return QVariant::fromValue(KeyringSecret{m_path, iv, bytes});
    }

    Task<QByteArray> fetch(QString item) const
    {
        const auto secret =
            argument<KeyringSecret>(co_await object(item, "Item").call("GetSecret", {m_path}));
        co_return m_cipher.open({secret.iv, secret.bytes});
    }

private:
    SecretCipher m_cipher;
    QDBusObjectPath m_path;
};

/// A question that the keyring puts to the user before it goes on.
class Prompt : public QObject {
    Q_OBJECT
public:
    /// Ends when the user has agreed, or at once if `path` names no prompt.
    static Task<> confirm(QString path)
    {
        if (path == kNoObject)
            co_return;
        const BusObject remote = object(path, "Prompt");
        Prompt prompt;
        remote.connect("Completed", &prompt, SLOT(completed(bool)));
        Timer limit;
        limit.start(kPromptLimit, [&] {
            QDBusConnection::sessionBus().send(remote.message("Dismiss"));
            prompt.completed(true);
        });
        co_await remote.call("Prompt", {QString()});
        if (co_await prompt.m_isDismissed)
            throw Error("The keyring was not unlocked");
    }

private Q_SLOTS:
    void completed(bool isDismissed) { m_isDismissed.resolve(isDismissed); }

private:
    Deferred<bool> m_isDismissed;
};

Task<> unlock(Paths objects)
{
    co_await Prompt::confirm(pathIn(co_await service().call("Unlock", {QVariant::fromValue(objects)}), 1));
}

Task<QString> defaultCollection()
{
    co_return pathIn(co_await service().call("ReadAlias", {kDefaultAlias}));
}

/// The items of a key, unlocked.
Task<Paths> find(QString key)
{
    const QDBusMessage found = co_await service().call("SearchItems", {attributesOf(key)});
    const auto locked = argument<Paths>(found, 1);
    if (!locked.isEmpty())
        co_await unlock(locked);
    const Paths items = argument<Paths>(found) + locked;
    if (items.isEmpty()) {
        // Some keyrings do not search what is locked.
        const QString collection = co_await defaultCollection();
        if (collection != kNoObject
            && (co_await object(collection, "Collection").property("Locked")).toBool())
            throw Error("The keyring is locked");
    }
    co_return items;
}

Task<std::optional<QByteArray>> readNow(QString key)
{
    const Paths items = co_await find(key);
    if (items.isEmpty())
        co_return std::nullopt;
    Session session;
    co_await session.open();
    co_return co_await session.fetch(items.first().path());
}

Task<> writeNow(QString key, QByteArray secret)
{
    if (co_await defaultCollection() == kNoObject) {
        const QVariantMap properties{{"org.freedesktop.Secret.Collection.Label", "Default keyring"}};
        co_await Prompt::confirm(
            pathIn(co_await service().call("CreateCollection", {properties, kDefaultAlias}), 1));
    }
    const QString collection = co_await defaultCollection();
    co_await unlock({QDBusObjectPath(collection)});

    Session session;
    co_await session.open();
    const QVariantMap properties{
        {"org.freedesktop.Secret.Item.Label", QGuiApplication::applicationDisplayName() + ": " + key},
        {"org.freedesktop.Secret.Item.Attributes", attributesOf(key)}};
    const bool replaces = true;
    co_await Prompt::confirm(pathIn(co_await object(collection, "Collection")
                                        .call("CreateItem", {properties, session.seal(secret), replaces}),
                                    1));
}

Task<> removeNow(QString key)
{
    const Paths items = co_await find(key);
    for (const QDBusObjectPath& item : items)
        co_await Prompt::confirm(pathIn(co_await object(item.path(), "Item").call("Delete")));
}

/// Owns the requests, so that a removal is carried out even if whoever asked for it is cancelled.
class Queue : public QObject {
public:
    static Queue& shared()
    {
        static QPointer<Queue> queue;
        if (!queue)
            queue = new Queue;
        return *queue;
    }

    template <class T>
    Task<T> add(Task<T> request)
    {
        const Deferred<T> result;
        m_requests.push_back(settle(std::move(request), result));
        if (m_worker.isIdle())
            m_worker.launch(work());
        return await(result);
    }

private:
    Queue()
        : QObject(QCoreApplication::instance())
    {
        qDBusRegisterMetaType<Attributes>();
        qDBusRegisterMetaType<KeyringSecret>();
    }

    template <class T>
    static Task<> settle(Task<T> request, Deferred<T> result)
    {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await request;
                result.resolve();
            } else {
                result.resolve(co_await request);
            }
        } catch (const Error& error) {
            result.reject(Unavailable("The secret store is unavailable: " + describe(error)));
        }
    }

    template <class T>
    static Task<T> await(Deferred<T> result)
    {
        co_return co_await result;
    }

    Task<> work()
    {
        for (; !m_requests.empty(); m_requests.pop_front())
            co_await m_requests.front();
    }

    std::deque<Task<>> m_requests;
    TaskScope m_worker;
};

} // namespace

Task<std::optional<QByteArray>> read(const QString& key)
{
    return Queue::shared().add(readNow(key));
}

Task<> write(const QString& key, const QByteArray& secret)
{
    return Queue::shared().add(writeNow(key, secret));
}

Task<> remove(const QString& key)
{
    return Queue::shared().add(removeNow(key));
}

} // namespace vantorel::SecretStore

#include "SecretStore.moc"
