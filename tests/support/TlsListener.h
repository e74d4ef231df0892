#pragma once

#include "Sandbox/tls/Authority.h"

#include <QFile>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>

#include <gtest/gtest.h>

namespace vantorel::test {

/// Has `server` listen on loopback over TLS with the sandbox's certificate, as a broker of a test's own.
inline void listenWithTls(QSslServer& server, const sandbox::Certificates& certificates)
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(QSslCertificate::fromPath(certificates.certificate).value(0));
    QFile key(certificates.key);
    EXPECT_TRUE(key.open(QIODevice::ReadOnly));
    tls.setPrivateKey(QSslKey(&key, QSsl::Ec));
    server.setSslConfiguration(tls);
    EXPECT_TRUE(server.listen(QHostAddress::LocalHost));
}

} // namespace vantorel::test
