#include "Platform/desktop/SecretCipher.h"

#include "Platform/system/Error.h"

#include <QMessageAuthenticationCode>

#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace vantorel {
namespace {

constexpr int kGroupSize = 128;
constexpr int kBlockSize = 16;
constexpr int kHashSize = 32;

using Number = std::unique_ptr<BIGNUM, decltype(&BN_clear_free)>;

void require(bool isDone)
{
    if (!isDone)
        throw Error("The exchange with the keyring could not be encrypted or decrypted");
}

const uchar* in(const QByteArray& bytes)
{
    return reinterpret_cast<const uchar*>(bytes.constData());
}

uchar* out(QByteArray& bytes)
{
    return reinterpret_cast<uchar*>(bytes.data());
}

QByteArray randomBytes(int size)
{
    QByteArray bytes(size, '\0');
    require(RAND_bytes(out(bytes), size) == 1);
    return bytes;
}

Number number(BIGNUM* value)
{
    require(value != nullptr);
    return {value, &BN_clear_free};
}

Number number(const QByteArray& bytes)
{
    return number(BN_bin2bn(in(bytes), bytes.size(), nullptr));
}

Number groupPrime()
{
    return number(BN_get_rfc2409_prime_1024(nullptr));
}

QByteArray powerInGroup(const QByteArray& base, const QByteArray& exponent)
{
    const std::unique_ptr<BN_CTX, decltype(&BN_CTX_free)> context(BN_CTX_new(), &BN_CTX_free);
    const Number prime = groupPrime();
    const Number power = number(BN_new());
    QByteArray bytes(kGroupSize, '\0');
    require(context
            && BN_mod_exp_mont_consttime(power.get(), number(base).get(), number(exponent).get(), prime.get(),
                                         context.get(), nullptr)
            && BN_bn2binpad(power.get(), out(bytes), kGroupSize) == kGroupSize);
    return bytes;
}

/// HKDF with neither salt nor info.
QByteArray deriveKey(const QByteArray& sharedSecret)
{
    const QByteArray extracted = QMessageAuthenticationCode::hash(sharedSecret, QByteArray(kHashSize, '\0'),
                                                                  QCryptographicHash::Sha256);
    return QMessageAuthenticationCode::hash("\x01", extracted, QCryptographicHash::Sha256).left(kBlockSize);
}

enum class Direction { decrypt = 0, encrypt = 1 };

QByteArray aes(Direction direction, const QByteArray& key, const QByteArray& iv, const QByteArray& input)
{
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                                  &EVP_CIPHER_CTX_free);
    QByteArray output(input.size() + kBlockSize, '\0');
    int body = 0;
    int tail = 0;
    require(context && key.size() == kBlockSize && iv.size() == kBlockSize
            && EVP_CipherInit(context.get(), EVP_aes_128_cbc(), in(key), in(iv), static_cast<int>(direction))
            && EVP_CipherUpdate(context.get(), out(output), &body, in(input), input.size())
            && EVP_CipherFinal(context.get(), out(output) + body, &tail));
    return output.left(body + tail);
}

} // namespace

SecretCipher::SecretCipher()
    : m_privateKey(randomBytes(kGroupSize))
{}

QByteArray SecretCipher::publicKey() const
{
    const QByteArray generator = "\x02";
    return powerInGroup(generator, m_privateKey);
}

void SecretCipher::agree(const QByteArray& peerPublicKey)
{
    // With 0, 1 or p-1 the shared secret is 0, 1 or ±1 whatever our own key, so anyone on the bus could
    // work out the session key; p and above lie outside the group.
    const Number peer = number(peerPublicKey);
    const Number highest = groupPrime();
    require(BN_sub_word(highest.get(), 2) == 1);
    if (BN_cmp(peer.get(), BN_value_one()) <= 0 || BN_cmp(peer.get(), highest.get()) > 0)
        throw Error("The keyring offered a public key that would not keep the exchange secret");
    m_sessionKey = deriveKey(powerInGroup(peerPublicKey, m_privateKey));
}

SecretCipher::Sealed SecretCipher::seal(const QByteArray& secret) const
{
    const QByteArray iv = randomBytes(kBlockSize);
    return {iv, aes(Direction::encrypt, m_sessionKey, iv, secret)};
}

QByteArray SecretCipher::open(const Sealed& sealed) const
{
    return aes(Direction::decrypt, m_sessionKey, sealed.iv, sealed.bytes);
}

} // namespace vantorel
