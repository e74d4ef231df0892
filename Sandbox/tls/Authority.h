#pragma once

#include <QStringList>

namespace vantorel::sandbox {

/// The PEM files of a server, and of the authority that its clients must trust.
struct Certificates {
    QString authority;
    QString certificate;
    QString key;
};

/// The location of the sandbox's accounts, which is part of the host of their transfer page.
inline constexpr auto kLocation = "local1";

/// "localhost", "127.0.0.1" and "<location>-auth.localhost".
QStringList loopbackHosts();

/// Makes an authority and a certificate for `hosts` in `folder`, unless they are there already. The
/// authority's key is thrown away, so trusting it vouches for nothing else. Throws `Error`.
Certificates certificatesIn(const QString& folder, const QStringList& hosts = loopbackHosts());

} // namespace vantorel::sandbox
