#include "Sandbox/control/Verbs.h"

#include "Common/DriveError.h"

#include <QLocalSocket>

#include <iostream>

namespace vantorel::sandbox {
namespace {

struct Verb {
    Role role;
    /// The name, then the arguments: brackets make one optional, and bars list all that it may be.
    const char* usage;
    const char* summary;
};

using enum Role;

constexpr auto kVerbs = std::to_array<Verb>({
    {supervisor, "info", "Prints the accounts, their drive folders and the application's environment."},
    {supervisor, "kill service|broker|extension", "Ends a process as a crash would."},
    {supervisor, "start service|broker|extension", "Starts it again, with its port and the sessions."},
    {supervisor, "subscriptions", "Lists the topics that are subscribed at the broker."},
    {supervisor, "installer allow|refuse", "Sets how the administrator prompt is answered."},
    {supervisor, "installs", "Lists what pkexec was asked to run, one argument a line."},

    {service, "push share|lock|unlock|permission|folder-update|group [NAME]",
     "Pushes a message about the item of that name."},
    {service, "push-raw PAYLOAD [TOPIC]", "Pushes any text, by default on the user's own topic."},
    {service, "auto-login on|off", "Allows or forbids staying signed in, and pushes the change."},
    {service, "service-function on|off",
     "Answers the user's information with or without the functions that the account may use."},
    {service, "kick-out [user|permission|account|password|other|unexplained|bare]",
     "Ends this computer's session for that reason, and pushes the kick-out: without a reason, or without "
     "any detail."},
    {service, "expire", "Refuses this computer's cookies until the login is refreshed."},
    {service, "revoke", "Ends this computer's session without a word."},
    {service, "restrict", "Refuses the account's requests because of their network address."},
    {service, "deny", "Has the account's access check answer that its access is denied for good."},
    {service, "unrestrict", "Lifts every restriction, and every denial."},
    {service, "devices COUNT", "Sets how many other devices are signed in to the account."},
    {service, "sessions", "Lists the sessions of all accounts."},
    {service, "conflict NAME", "Saves another device's version of a file, which then clashes with yours."},
    {service, "fail-uploads on|off", "Refuses uploads for lack of space."},
    {service, "slow-uploads MILLISECONDS", "Delays each upload."},
    {service, "banner on|tall|broken|off",
     "Publishes a new revision of the banner, seen at the next sign-in."},
    {service, "notice [TITLE]", "Publishes a notice."},
    {service, "update optional|forced|none [intact|damaged|truncated|oversized]",
     "Offers a newer version, whose package may not be as announced."},
    {service, "fail PATH on|off", "Answers a path, in which * stands for anything, with a server error."},
    {service, "hold PATH", "Carries out the requests for such a path, but keeps their answers back."},
    {service, "release [PATH]", "Lets the answers go that were held for it, or all."},

    {extension,
     "event autoAccept|shareProposal|shareMessage|shareReply|add|delete [NAME] "
     "[own|anonymous|silent|keyless]",
     "Has the extension report a drive event about a colleague's item: or your own, one whose owner has "
     "no nickname, one not worth a notification, or one without an item key."},
    {extension, "action ACTION [ITEM]", "Chooses a file-manager action, such as createShareLink."},
    {extension, "notify NAME [OBJECT]", "Posts a distributed notification, such as brannicTracking."},
    {extension, "alert question|suppressible [TEXT]",
     "Has the extension ask the user, and prints the answer."},
    {extension, "sign-out", "Has the extension ask for the sign-out."},
});

bool fits(const QStringList& parameters, const QStringList& arguments)
{
    for (qsizetype index = 0; index < parameters.size(); ++index) {
        QString parameter = parameters[index];
        if (index == arguments.size())
            return parameter.startsWith('[');
        const QStringList choices = parameter.remove('[').remove(']').split('|');
        if (choices.size() > 1 && !choices.contains(arguments[index]))
            return false;
    }
    return arguments.size() == parameters.size();
}

Role roleFor(const QString& name, const QStringList& arguments)
{
    for (const Verb& verb : kVerbs) {
        const QStringList usage = QString(verb.usage).split(' ');
        if (usage.first() != name)
            continue;
        if (!fits(usage.mid(1), arguments))
            throw Error("Usage: " + usage.join(' '));
        return verb.role;
    }
    throw Error("There is no verb \"" + name + "\". Try help.");
}

// A test may push, and list, whatever it needs.
const RpcChannel::Bounds kVerbBounds{{"run", 64 * 1024 * 1024}};

QString socketPath(const Manifest& manifest, Role role)
{
    return manifest.controlFolder + "/sandbox-" + rawValue(role);
}

} // namespace

QString verbHelp()
{
    QStringList lines;
    for (const Verb& verb : kVerbs)
        lines << QString("  %1\n      %2").arg(verb.usage, verb.summary);
    return lines.join('\n');
}

Task<QString> runVerb(Manifest manifest, QStringList verbAndArguments)
{
    const QString verb = verbAndArguments.value(0);
    const QStringList arguments = verbAndArguments.mid(1);
    const Role role = roleFor(verb, arguments);

    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(socketPath(manifest, role));
    if (socket->state() != QLocalSocket::ConnectedState)
        throw Error("The sandbox's " + rawValue(role) + " is not running");
    RpcChannel channel({}, std::nullopt, kVerbBounds);
    channel.attach(std::move(socket));
    co_return co_await channel.call<QString>("run", verb, arguments);
}

VerbServer::VerbServer(const Manifest& manifest, Role role, Handler handler)
    : m_handler(std::move(handler))
{
    const QString path = socketPath(manifest, role);
    QLocalServer::removeServer(path);
    if (!m_listener.listen(path))
        throw Error("Cannot listen on " + path + ": " + m_listener.errorString());
    QObject::connect(&m_listener, &QLocalServer::newConnection, [this] { accept(); });
}

void VerbServer::accept()
{
    m_channels.remove_if([](const RpcChannel& channel) { return !channel.isConnected(); });
    std::unique_ptr<QLocalSocket> socket(m_listener.nextPendingConnection());
    socket->setParent(nullptr);
    const RpcChannel::Methods methods{{"run", RpcChannel::method(*this, &VerbServer::serve)}};
    m_channels.emplace_back(methods, std::nullopt, kVerbBounds).attach(std::move(socket));
}

Task<QString> VerbServer::serve(QString verb, QStringList arguments)
{
    try {
        co_return co_await m_handler(verb, arguments);
    } catch (const Error& error) {
        // The channel would write any other error into the application's log folder.
        throw DriveError(DriveError::Code::failed, describe(error));
    }
}

int guardedMain(const std::function<int()>& work)
{
    try {
        return work();
    } catch (const Error& error) {
        std::cerr << error.what() << '\n';
        return EXIT_FAILURE;
    }
}

void print(const QString& line)
{
    std::cout << line.toStdString() << '\n' << std::flush;
}

} // namespace vantorel::sandbox
