#include "Platform/desktop/SecretCipher.h"

#include "Platform/system/Error.h"
#include "tests/support/Testing.h"

namespace vantorel::test {
namespace {

/// The prime of the 1024-bit group in which the keys are exchanged.
const QByteArray kPrime = QByteArray::fromHex(
    "FFFFFFFFFFFFFFFFC90FDAA22168C234C4C6628B80DC1CD129024E088A67CC74020BBEA63B139B22514A08798E3404DD"
    "EF9519B3CD3A431B302B0A6DF25F14374FE1356D6D51C245E485B576625E7EC6F44C42E9A637ED6B0BFF5CB6F406B7ED"
    "EE386BFB5A899FA5AE9F24117C4B1FE649286651ECE65381FFFFFFFFFFFFFFFF");

/// The prime less a small number: only its last byte changes.
QByteArray primeMinus(int difference)
{
    QByteArray number = kPrime;
    number.back() = static_cast<char>(static_cast<uchar>(number.back()) - difference);
    return number;
}

/// A number a little above the prime, with the same length.
QByteArray abovePrime()
{
    QByteArray number = kPrime;
    number[8] = static_cast<char>(static_cast<uchar>(number[8]) + 1);
    return number;
}

TEST(SecretCipher, AgreesWithAPeerAndOnlyOnAKeyThatKeepsTheSessionSecret)
{
    // Two sides that took each other's keys read each other.
    SecretCipher ours;
    SecretCipher peer;
    peer.agree(ours.publicKey());
    ours.agree(peer.publicKey());
    EXPECT_EQ(peer.open(ours.seal("the-cookie")), "the-cookie");

    for (const QByteArray& edge : {QByteArray("\x02"), QByteArray(127, '\0') + '\x02', primeMinus(2)})
        EXPECT_NO_THROW(SecretCipher().agree(edge)) << edge.toHex().toStdString();

    const QByteArray refused[]{
        {},
        QByteArray(1, '\0'),
        QByteArray(128, '\0'),
        "\x01",
        QByteArray(127, '\0') + '\x01',
        primeMinus(1),
        kPrime,
        abovePrime(),
        QByteArray(128, '\xff'),
        '\x01' + QByteArray(128, '\0'),
    };
    for (const QByteArray& key : refused) {
        SCOPED_TRACE(key.toHex().toStdString());
        SecretCipher cipher;
        EXPECT_THROW(cipher.agree(key), Error);
        EXPECT_THROW(cipher.seal("the-cookie"), Error) << "no session key is left to use";
    }
}

} // namespace
} // namespace vantorel::test
