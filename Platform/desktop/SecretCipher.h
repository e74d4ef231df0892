#pragma once

#include <QByteArray>

namespace vantorel {

/// Our side of the Secret Service's transport encryption, which keeps secrets off the bus in the clear.
/// Every step throws `Error` if it fails.
class SecretCipher {
public:
    static constexpr auto kAlgorithm = "dh-ietf1024-sha256-aes128-cbc-pkcs7";

    struct Sealed {
        QByteArray iv;
        QByteArray bytes;
    };

    SecretCipher();

    QByteArray publicKey() const;
    void agree(const QByteArray& peerPublicKey);

    Sealed seal(const QByteArray& secret) const;
    QByteArray open(const Sealed& sealed) const;

private:
    QByteArray m_privateKey;
    QByteArray m_sessionKey;
};

} // namespace vantorel
