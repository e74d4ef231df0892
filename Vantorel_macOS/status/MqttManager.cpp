#include "status/MqttManager.h"

#include "Common/CommonConstants.h"
#include "Common/Deployment.h"
#include "Common/Device.h"
#include "Logger/LazyLogger.h"
#include "QXLogin/SSOLogin.h"
#include "support/CookieValue.h"
#include "support/VantorelError.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrl>

namespace vantorel {
namespace {

constexpr int kDefaultPort = 443;
constexpr auto kKeepAlive = 80s;
constexpr int kMaxRetriesCount = 3;
/// The first retry after a loss comes within seconds, the later ones after a minute; each waits at random up
/// to half as long again, or five seconds if that is more, so that the clients that lost a broker together
/// do not all come back to it at the same moment.
constexpr std::array<Duration, kMaxRetriesCount> kRetryDelays{0s, 60s, 60s};
constexpr Duration kLeastSpread = 5s;

constexpr std::array kConnectAckNames{"accept",
                                      "unacceptableProtocolVersion",
                                      "identifierRejected",
                                      "serverUnavailable",
                                      "badUsernameOrPassword",
                                      "notAuthorized",
                                      "reserved"};

QString makeClientID()
{
    return "driveMacSync-" + Device::clientKey() + ':' + Device::ipAddress().value_or("0.0.0.0");
}

std::optional<QString> makeUsername(const LoginInfo& login)
{
    const auto location = cookieValue("OBLEN_RE_LOC", login.cookieHeader());
    if (login.userKey.isEmpty() || !location)
        return std::nullopt;
    return "oblen." + *location + '.' + login.userKey;
}

QStringList generalTopics(const LoginInfo& login)
{
    return {login.userKey, login.deviceKey, "quenlorn.mac.did." + login.deviceKey,
            QString::number(login.userNumber)};
}

QUrl brokerAddress()
{
    return QUrl("//" + CommonConstants::Phase::prefix("alpha-", "stage-") + Deployment::current().push);
}

/// The extension may ask only for the channels of this user's drives, each named "kind.userID": a
/// wildcard, a topic of the broker's own or one of another user would let it hear what is not this user's.
bool isTheUsersTopic(const QString& topic, const QString& userID)
{
    static const QRegularExpression form(R"(\A[A-Za-z0-9_-]{1,64}\.([^#+/$\x00]{1,128})\z)");
    const auto match = form.match(topic);
    return match.hasMatch() && !userID.isEmpty() && match.captured(1) == userID;
}

QString listed(const QStringList& topics)
{
    return '[' + topics.join(", ").left(1000) + ']';
}

Duration retryDelay(int attempt)
{
    const Duration base = kRetryDelays.at(attempt);
    const Duration spread = std::max(kLeastSpread, base / 2);
    return base + Duration(QRandomGenerator::global()->bounded(qint64(spread.count())));
}

} // namespace

MqttManager::MqttManager(NotificationHandlerProtocol& handler)
    : m_handler(handler)
    , m_clientId(makeClientID())
{}

MqttManager::~MqttManager()
{
    m_events.finish();
}

Stream<ServerMessage> MqttManager::connectToStream(const LoginInfo& login)
{
    const auto username = makeUsername(login);
    if (!username) {
        const QString failure = "mqtt login error: make username failed";
        Logger::error(LogCategory::push, failure);
        throw VantorelError(VantorelError::Kind::mqttError, failure);
    }
    if (isConnected()) {
        MqttError error(MqttError::Kind::alreadyConnected, "alreadyConnected");
        error.host = brokerAddress().host();
        error.user = *username;
        throw error;
    }

    m_login = login;
    connect();
    finishStream();
    Stream<ServerMessage> stream;
    m_events = stream.continuation();
    return stream;
}

void MqttManager::disconnect()
{
    m_connection.reset();
    m_topics.clear();
    finishStream();
}

void MqttManager::subscribe(const QStringList& topics, VantorelType driveType)
{
    if (topics.isEmpty())
        return;
    LazyLogger log(
        LogCategory::push,
        QString("MQTT subscribe — %1 topic(s), driveType: %2").arg(topics.size()).arg(rawValue(driveType)));
    QStringList added;
    QStringList known;
    QStringList refused;
    // The extension may ask before the connection is opened, and then the signed-in user is the one.
    const auto& signedIn = SSOLogin::shared().loginInfo.get();
    const QString userID = !m_login.user.userID.isEmpty() ? m_login.user.userID
                           : signedIn                     ? signedIn->user.userID
                                                          : QString();
    for (const QString& topic : topics) {
        if (!isTheUsersTopic(topic, userID))
            refused.append(topic);
        else
            (m_topics.insert(topic).second ? added : known).append(topic);
    }

    if (!refused.isEmpty())
        log.error("refused, not this user's: " + listed(refused));
    if (!known.isEmpty())
        log.debug("already subscribed: " + listed(known));
    if (added.isEmpty())
        return;
    log.debug(listed(added));
    if (isConnected())
        m_connection->subscribe(added);
    else
        log.debug("queued (not connected — will drain on next CONNACK)");
}

void MqttManager::unsubscribe(const QStringList& topics)
{
    if (topics.isEmpty())
        return;
    LazyLogger log(LogCategory::push, QString("MQTT unsubscribe — %1 topic(s)").arg(topics.size()));
    QStringList removed;
    QStringList unknown;
    for (const QString& topic : topics)
        (m_topics.erase(topic) > 0 ? removed : unknown).append(topic);

    if (!unknown.isEmpty())
        log.debug("not tracked (already unsubscribed or never added): " + listed(unknown));
    if (removed.isEmpty())
        return;
    log.debug(listed(removed));
    if (isConnected())
        m_connection->unsubscribe(removed);
}

void MqttManager::connect()
{
    const auto username = makeUsername(m_login);
    if (!username)
        throw MqttError(MqttError::Kind::parameterIncorrect, "parameterIncorrect");

    m_connection.reset();
    LazyLogger log(LogCategory::push, m_clientId + " mqtt");
    try {
        const QUrl broker = brokerAddress();
        const MqttConnection::Options options{
            .host = broker.host(QUrl::EncodeUnicode),
            .port = broker.port(kDefaultPort),
            .extraCa = Deployment::current().extraCa,
            .clientId = m_clientId,
            .username = *username,
            .password = cookieValue("NEO_SES", m_login.cookieHeader()),
            .keepAlive = kKeepAlive,
        };
        m_connection = std::make_unique<MqttConnection>(options, static_cast<Delegate&>(*this));
    } catch (const std::exception& error) {
        throw MqttError(MqttError::Kind::socketConnectFailed, "socketConnectFailed: " + describe(error));
    }
    log.debug("login");
    Logger::debug(LogCategory::push, "Did change to : connecting");
}

void MqttManager::didConnectAck(int code)
{
    const size_t known = std::min<size_t>(code, kConnectAckNames.size() - 1);
    Logger::debug(LogCategory::push, QString("Did receive connect ack: ") + kConnectAckNames.at(known));
    if (!isConnected())
        return;

    Logger::debug(LogCategory::push, "Did change to : connected");
    // A broker that accepts each connection and then breaks it would otherwise be tried without end: only a
    // connection that has lasted starts the count afresh.
    m_lasting.start(kKeepAlive, [this] { stopRetry("connected for a keep-alive"); });
    m_connection->subscribe(generalTopics(m_login) + QStringList(m_topics.begin(), m_topics.end()));
    if (connectionHandler)
        connectionHandler();
}

void MqttManager::didReceiveMessage(const QString& topic, const QByteArray& payload)
{
    try {
        auto message = fromJson<SyncMessage>(payload);
        message.topic = topic;
        // The broker may hand over a burst faster than it can be handled; a kick-out must get through.
        if (m_events.buffered() >= kMaxWaitingMessages && message.action != MqttMessageActionType::kickout) {
            if (m_droppedOnArrival++ == 0) {
                Logger::warn(LogCategory::push,
                             QString("%1 push messages wait to be handled: more are dropped until they are")
                                 .arg(kMaxWaitingMessages));
            }
            return;
        }
        m_events.yield(std::move(message));
    } catch (const DecodingError& error) {
        Logger::error(LogCategory::push,
                      QString("Could not decode sync message: %1 bytes on %2: %3")
                          .arg(QString::number(payload.size()), topic.left(200), describe(error).left(200)));
    }
}

void MqttManager::didSubscribeTopics(const QStringList& acknowledged, const QStringList& failed)
{
    if (!failed.isEmpty())
        Logger::warn(LogCategory::push, "The broker refused the topics " + listed(failed));
    m_events.yield(SubscriptionResult{acknowledged, failed});
}

void MqttManager::didDisconnect(const QString& reason)
{
    Logger::debug(LogCategory::push, "Did change to : disconnected");
    Logger::warn(LogCategory::push, "MQTT did disconnect with error: " + reason);
    m_lasting.stop();
    m_connection.reset();
    // The broker forgets our topics with the connection, so the extension is asked for them again.
    m_topics.clear();
    const bool wasCertificateRefused = std::exchange(m_wasCertificateRefused, false);

    if (!SSOLogin::shared().isLoggedIn()) {
        Logger::info(LogCategory::push, "User logged out. Finish stream without retrying: " + reason);
        finishStream(std::make_exception_ptr(VantorelError(VantorelError::Kind::mqttError, reason)));
    } else if (m_retryAttemptCount >= kMaxRetriesCount) {
        Logger::error(LogCategory::push, "maxRetriesExceeded");
        finishStream(std::make_exception_ptr(
            wasCertificateRefused
                ? MqttError(MqttError::Kind::certificateRefused, "The broker's certificate was refused")
                : MqttError(MqttError::Kind::maxRetriesExceeded, "maxRetriesExceeded")));
    } else {
        const Duration delay = retryDelay(m_retryAttemptCount);
        Logger::info(
            LogCategory::push,
            QString("Delay retry for attempt: %1, by %2 ms").arg(m_retryAttemptCount).arg(delay.count()));
        m_retryTimer.start(delay, [this] { retry(); });
    }
}

void MqttManager::retry()
{
    Logger::info(LogCategory::push, QString("Retrying (attempt %1)...").arg(++m_retryAttemptCount));
    // The login may have been renewed since, and the broker would refuse the old cookie.
    if (const auto& current = SSOLogin::shared().loginInfo.get();
        current && current->userKey == m_login.userKey)
        m_login = *current;
    try {
        connect();
    } catch (const MqttError& error) {
        didDisconnect(describe(error));
    }
}

void MqttManager::stopRetry(const QString& reason)
{
    Logger::debug(LogCategory::push, "Stop retrying... reason: " + reason);
    m_retryTimer.stop();
    m_retryAttemptCount = 0;
}

void MqttManager::finishStream(const std::exception_ptr& error)
{
    m_lasting.stop();
    std::exchange(m_events, {}).finish(error);
    stopRetry(error ? describe(error) : "no reason");
}

} // namespace vantorel
