#include "Platform/mqtt/MqttConnection.h"

#include "Platform/system/Error.h"
#include "Platform/system/Scheduler.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <mosquitto.h>
#include <openssl/crypto.h>
#include <openssl/x509.h>
#include <pthread.h>
#include <sys/socket.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace vantorel {
namespace {

constexpr int kAtLeastOnce = 1;
constexpr int kSubscriptionRefused = 0x80;

QString errorText(int result)
{
    return QString::asprintf("%s code: %d", mosquitto_strerror(result), result);
}

void require(int result, const char* what)
{
    if (result != MOSQ_ERR_SUCCESS)
        throw Error(QString("MQTT cannot use the %1: %2").arg(what, errorText(result)));
}

bool hasEnded(int socket)
{
    char byte = 0;
    const ssize_t count = recv(socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return count == 0 || (count < 0 && errno != EAGAIN && errno != EINTR);
}

/// The folders where OpenSSL finds each of the system's authorities by the hash of its name, if that is how
/// this system keeps them. Told to use the system's authorities, OpenSSL would also parse a whole file of
/// them at once and hold every one for as long as the channel lasts; looked up by name, only the broker's is
/// read. A file named in the environment is passed over then, as the program's other connections pass it
/// over.
std::optional<QByteArray> systemAuthorityFolders()
{
    static const QString kLookupName = QString("[0-9a-f]").repeated(8) + ".[0-9]";
    QByteArray folders = qEnvironmentVariableIsSet(X509_get_default_cert_dir_env())
                             ? qgetenv(X509_get_default_cert_dir_env())
                             : QByteArray(X509_get_default_cert_dir());
    for (const QByteArray& folder : folders.split(':')) {
        if (!QDir(QFile::decodeName(folder), kLookupName, QDir::NoSort, QDir::Files).isEmpty())
            return folders;
    }
    return std::nullopt;
}

/// One bad filter would fail the whole request, or make the broker hang up.
bool isTopicFilter(const QString& topic)
{
    const QByteArray bytes = topic.toUtf8();
    const bool isValid = !bytes.isEmpty()
                         && mosquitto_validate_utf8(bytes, int(bytes.size())) == MOSQ_ERR_SUCCESS
                         && mosquitto_sub_topic_check(bytes) == MOSQ_ERR_SUCCESS;
    if (!isValid)
        qWarning("Not an MQTT topic filter: \"%s\"", qUtf8Printable(topic.left(200)));
    return isValid;
}

/// The good filters of a list, in the form that the library takes.
struct TopicFilters {
    explicit TopicFilters(const QStringList& candidates)
    {
        std::ranges::copy_if(candidates, std::back_inserter(topics), isTopicFilter);
        for (const QString& topic : std::as_const(topics))
            pointers.append(bytes.emplace_back(topic.toUtf8()).data());
    }

    QStringList topics;
    QByteArrayList bytes;
    QList<char*> pointers;
};

/// A thread inside a lookup, a connect or a handshake cannot be stopped, and may still be at work while the
/// process ends. The TLS library would tear itself down at exit and leave such a thread with freed state, so
/// it is told, before anything else in the process can start it, to stay until the process is gone.
[[gnu::constructor]] void keepTlsUntilTheEnd()
{
    OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr);
}

/// Counts the threads. They are never joined, because a connect cannot be interrupted; but one that is
/// taking its leave gets a moment for its goodbye to reach the broker before the process ends.
class Threads {
public:
    static Threads& shared()
    {
        static auto* const threads = new Threads;
        return *threads;
    }

    void start(std::function<void()> work)
    {
        const std::scoped_lock lock(m_mutex);
        std::thread([this, work = std::move(work)]() mutable {
            std::exchange(work, nullptr)();
            const std::scoped_lock endLock(m_mutex);
            --m_running;
            m_ended.notify_all();
        }).detach();
        ++m_running;
    }

private:
    Threads()
    {
        mosquitto_lib_init();
        qAddPostRoutine([] {
            Threads& self = shared();
            std::unique_lock lock(self.m_mutex);
            self.m_ended.wait_for(lock, 200ms, [&] { return self.m_running == 0; });
        });
    }

    std::mutex m_mutex;
    std::condition_variable m_ended;
    int m_running = 0;
};

} // namespace

/// What the connection and its thread share; whichever ends last frees it.
class MqttConnection::Worker {
public:
    Worker(MqttConnection& owner, Options options)
        : m_options(std::move(options))
        , m_client(mosquitto_new(qUtf8Printable(m_options.clientId), true, this), mosquitto_destroy)
        , m_owner(&owner)
    {
        require(m_client ? MOSQ_ERR_SUCCESS : MOSQ_ERR_ERRNO, "client id");
        configure();
        listen();
    }

    mosquitto* client() const { return m_client.get(); }

    void run()
    {
        // So that a look at the process's threads tells the push channel's from the others.
        pthread_setname_np(pthread_self(), "push channel");
        const auto keepAlive = m_options.keepAlive;
        int result = mosquitto_connect(client(), qUtf8Printable(m_options.host), m_options.port,
                                       int(keepAlive.count()));
        // Otherwise a browser that we start would hold the signed-in connection open, even after our end.
        if (result == MOSQ_ERR_SUCCESS)
            fcntl(mosquitto_socket(client()), F_SETFD, FD_CLOEXEC);
        // The library shortens the wait to the next keep-alive, and ends it when there is something to send.
        while (result == MOSQ_ERR_SUCCESS && keepsRunning()) {
            result = mosquitto_loop(client(), int(Duration(keepAlive).count()), 1);
            // The library takes a reset during the TLS handshake for "try again", and would spin on it.
            if (result == MOSQ_ERR_SUCCESS && !m_isAccepted && hasEnded(mosquitto_socket(client())))
                result = MOSQ_ERR_CONN_LOST;
        }

        if (result != MOSQ_ERR_SUCCESS) {
            const bool isRefused = result == MOSQ_ERR_TLS && m_isCertificateRefused;
            QString reason = errorText(result);
            if (isRefused)
                reason += ": the broker's certificate was refused";
            tell([reason, isRefused](MqttConnection& owner) {
                owner.m_isConnected = false;
                if (isRefused)
                    owner.m_delegate.didRefuseCertificate();
                owner.m_delegate.didDisconnect(reason);
            });
        } else if (m_isAccepted) {
            mosquitto_loop_write(client(), 1);
        }
    }

    /// Nothing reaches the owner after this.
    void close()
    {
        const std::scoped_lock lock(m_mutex);
        m_owner = nullptr;
        if (m_isLooping)
            mosquitto_disconnect(client());
    }

private:
    void configure()
    {
        mosquitto_threaded_set(client(), true);
        mosquitto_int_option(client(), MOSQ_OPT_TCP_NODELAY, 1);
        const QByteArray extraCa = QFile::encodeName(m_options.extraCa);
        if (const auto folders = systemAuthorityFolders()) {
            require(mosquitto_tls_set(client(), extraCa.isEmpty() ? nullptr : extraCa.constData(),
                                      folders->constData(), nullptr, nullptr, nullptr),
                    "authorities");
        } else {
            require(mosquitto_int_option(client(), MOSQ_OPT_TLS_USE_OS_CERTS, 1), "system's authorities");
            if (!extraCa.isEmpty())
                require(mosquitto_tls_set(client(), extraCa, nullptr, nullptr, nullptr, nullptr),
                        "extra authority");
        }
        const QByteArray password = m_options.password.value_or(QString()).toUtf8();
        require(mosquitto_username_pw_set(client(), qUtf8Printable(m_options.username),
                                          m_options.password ? password.constData() : nullptr),
                "user name");
    }

    void listen()
    {
        // A failed handshake gives only a general TLS error; the library logs what the TLS library said.
        mosquitto_log_callback_set(client(), [](mosquitto*, void* self, int level, const char* text) {
            if ((level & MOSQ_LOG_ERR) != 0 && std::strstr(text, "certificate verify failed") != nullptr)
                static_cast<Worker*>(self)->m_isCertificateRefused = true;
        });
        mosquitto_connect_callback_set(client(), [](mosquitto*, void* self, int code) {
            static_cast<Worker*>(self)->onConnectAck(code);
        });
        mosquitto_message_callback_set(client(),
                                       [](mosquitto*, void* self, const mosquitto_message* message) {
                                           static_cast<Worker*>(self)->onMessage(*message);
                                       });
        mosquitto_subscribe_callback_set(
            client(), [](mosquitto*, void* self, int id, int count, const int* qos) {
                static_cast<Worker*>(self)->tell(
                    [id, grants = QList<int>(qos, qos + count)](MqttConnection& owner) {
                        owner.acknowledgeSubscription(id, grants);
                    });
            });
    }

    void onConnectAck(int code)
    {
        m_isAccepted = code == 0;
        tell([code](MqttConnection& owner) {
            owner.m_isConnected = code == 0;
            owner.m_delegate.didConnectAck(code);
        });
    }

    void onMessage(const mosquitto_message& message)
    {
        if (message.payloadlen > m_options.payloadLimit) {
            tell([size = message.payloadlen](MqttConnection&) {
                qWarning("Dropped an MQTT message of %d bytes", size);
            });
            return;
        }
        tell([topic = QString::fromUtf8(message.topic),
              payload = QByteArray(static_cast<const char*>(message.payload), message.payloadlen)](
                 MqttConnection& owner) { owner.m_delegate.didReceiveMessage(topic, payload); });
    }

    /// From here on the owner may call the library too.
    bool keepsRunning()
    {
        const std::scoped_lock lock(m_mutex);
        m_isLooping = true;
        return m_owner != nullptr;
    }

    void tell(std::function<void(MqttConnection&)> news)
    {
        const std::scoped_lock lock(m_mutex);
        if (m_owner)
            post(m_owner, [owner = m_owner, news = std::move(news)] { news(*owner); });
    }

    const Options m_options;
    const std::unique_ptr<mosquitto, void (*)(mosquitto*)> m_client;
    /// The thread's alone.
    bool m_isAccepted = false;
    bool m_isCertificateRefused = false;

    std::mutex m_mutex;
    MqttConnection* m_owner;
    bool m_isLooping = false;
};

MqttConnection::MqttConnection(const Options& options, Delegate& delegate)
    : m_delegate(delegate)
{
    Threads& threads = Threads::shared();
    m_worker = std::make_shared<Worker>(*this, options);
    threads.start([worker = m_worker] { worker->run(); });
}

MqttConnection::~MqttConnection()
{
    m_worker->close();
}

void MqttConnection::subscribe(const QStringList& topics)
{
    const TopicFilters filters(topics);
    if (!m_isConnected || filters.topics.isEmpty())
        return;
    int messageId = 0;
    // This fails only with the connection, and the delegate is about to hear of that.
    if (mosquitto_subscribe_multiple(m_worker->client(), &messageId, int(filters.pointers.size()),
                                     filters.pointers.constData(), kAtLeastOnce, 0, nullptr)
        == MOSQ_ERR_SUCCESS)
        m_requestedTopics.insert(messageId, filters.topics);
}

void MqttConnection::unsubscribe(const QStringList& topics)
{
    const TopicFilters filters(topics);
    if (m_isConnected && !filters.topics.isEmpty()) {
        mosquitto_unsubscribe_multiple(m_worker->client(), nullptr, int(filters.pointers.size()),
                                       filters.pointers.constData(), nullptr);
    }
}

void MqttConnection::acknowledgeSubscription(int messageId, const QList<int>& grants)
{
    const QStringList topics = m_requestedTopics.take(messageId);
    QStringList acknowledged;
    QStringList failed;
    for (qsizetype index = 0; index < topics.size(); ++index) {
        const bool isGranted = grants.value(index, kSubscriptionRefused) < kSubscriptionRefused;
        (isGranted ? acknowledged : failed).append(topics.at(index));
    }
    m_delegate.didSubscribeTopics(acknowledged, failed);
}

} // namespace vantorel
