#include "Platform/system/NetworkPath.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>

#include <ifaddrs.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <memory>
#include <set>

namespace vantorel::NetworkPath {
namespace {

/// An interface's index and an address family.
using Link = std::pair<unsigned, int>;

struct Path {
    std::set<std::pair<Link, std::string>> addresses;
    std::set<Link> defaultRoutes;

    bool operator==(const Path&) const = default;
};

class RouteSocket {
public:
    RouteSocket() = default;
    Q_DISABLE_COPY_MOVE(RouteSocket)
    ~RouteSocket() { close(m_descriptor); }

    int descriptor() const { return m_descriptor; }

private:
    int m_descriptor = socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
};

/// The addresses of the interfaces that are up and have a carrier.
auto liveAddresses()
{
    decltype(Path::addresses) addresses;
    ifaddrs* first = nullptr;
    if (getifaddrs(&first) != 0)
        return addresses;
    const std::unique_ptr<ifaddrs, decltype(&freeifaddrs)> owner(first, &freeifaddrs);

    for (const ifaddrs* each = first; each; each = each->ifa_next) {
        std::array<char, NI_MAXHOST> text{};
        if (each->ifa_addr && (each->ifa_flags & IFF_RUNNING)
            && getnameinfo(each->ifa_addr, sizeof(sockaddr_in6), text.data(), text.size(), nullptr, 0,
                           NI_NUMERICHOST)
                   == 0)
            addresses.insert({{if_nametoindex(each->ifa_name), each->ifa_addr->sa_family}, text.data()});
    }
    return addresses;
}

/// The link of a usable default route. Its index is 0 if the route is spread over several interfaces.
std::optional<Link> defaultRouteIn(const nlmsghdr* message)
{
    const auto* route = static_cast<const rtmsg*>(NLMSG_DATA(message));
    if (route->rtm_dst_len != 0 || route->rtm_type != RTN_UNICAST
        || (route->rtm_flags & (RTNH_F_DEAD | RTNH_F_LINKDOWN)))
        return std::nullopt;

    Link link{0, route->rtm_family};
    auto rest = static_cast<int>(RTM_PAYLOAD(message));
    for (const rtattr* attribute = RTM_RTA(route); RTA_OK(attribute, rest);
         attribute = RTA_NEXT(attribute, rest)) {
        if (attribute->rta_type == RTA_OIF)
            std::memcpy(&link.first, RTA_DATA(attribute), sizeof link.first);
    }
    return link;
}

/// Those of every table, because a VPN often keeps its route in one of its own.
std::set<Link> defaultRoutes()
{
    struct {
        nlmsghdr header;
        rtmsg route;
    } request{.header = {.nlmsg_len = sizeof request,
                         .nlmsg_type = RTM_GETROUTE,
                         .nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP}};

    std::set<Link> routes;
    const RouteSocket kernel;
    if (send(kernel.descriptor(), &request, sizeof request, 0) < 0)
        return routes;

    alignas(nlmsghdr) std::array<char, 32768> buffer;
    for (ssize_t rest = 0; (rest = recv(kernel.descriptor(), buffer.data(), buffer.size(), 0)) > 0;) {
        for (auto* message = reinterpret_cast<nlmsghdr*>(buffer.data()); NLMSG_OK(message, rest);
             message = NLMSG_NEXT(message, rest)) {
            if (message->nlmsg_type != RTM_NEWROUTE)
                return routes;
            if (const auto link = defaultRouteIn(message))
                routes.insert(*link);
        }
    }
    return routes;
}

Path currentPath()
{
    Path path{.addresses = liveAddresses(), .defaultRoutes = defaultRoutes()};
    // The kernel announces that a link or an address is gone before it drops their routes, and those go
    // without an announcement.
    std::erase_if(path.defaultRoutes, [&](const Link& route) {
        return route.first != 0 && std::ranges::none_of(path.addresses, [&](const auto& address) {
                   return address.first == route;
               });
    });
    return path;
}

class Watcher : public QObject {
public:
    Watcher()
        : QObject(qApp)
    {
        const sockaddr_nl groups{.nl_family = AF_NETLINK,
                                 .nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR
                                              | RTMGRP_IPV4_ROUTE | RTMGRP_IPV6_ROUTE};
        if (bind(m_socket.descriptor(), reinterpret_cast<const sockaddr*>(&groups), sizeof groups) != 0)
            qWarning("Network changes cannot be watched: %s", qUtf8Printable(qt_error_string()));
        m_path = currentPath();
        connect(&m_notifier, &QSocketNotifier::activated, this, &Watcher::readEvents);
    }

    Subject<> changed;

private:
    void readEvents()
    {
        // An event is only the cue to look again, so it does not matter if some were lost to a full queue.
        while (recv(m_socket.descriptor(), nullptr, 0, MSG_DONTWAIT) >= 0 || errno == ENOBUFS) {
        }
        if (const Path before = std::exchange(m_path, currentPath()); before != m_path)
            changed.send();
    }

    RouteSocket m_socket;
    QSocketNotifier m_notifier{m_socket.descriptor(), QSocketNotifier::Read};
    Path m_path;
};

} // namespace

bool isReachable()
{
    return !currentPath().defaultRoutes.empty();
}

const Subject<>& changed()
{
    static QPointer<Watcher> watcher;
    if (!watcher)
        watcher = new Watcher;
    return watcher->changed;
}

} // namespace vantorel::NetworkPath
