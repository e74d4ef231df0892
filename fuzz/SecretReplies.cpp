// What the keyring answers when a secret is fetched: its public key for the session, then the secret sealed
// with that session (its initialisation vector and its bytes), read as the secret store reads them.
// The first two bytes give the length of the key; then come the key, 16 bytes of vector and the secret.

#include "Platform/desktop/SecretCipher.h"
#include "Platform/system/Error.h"
#include "fuzz/Fuzzing.h"

using namespace vantorel;

namespace {

constexpr qsizetype kVectorSize = 16;

/// The group's prime less one, which with all above it, 0 and 1 makes a key that hides nothing.
const QByteArray kPrimeLessOne = QByteArray::fromHex(
    "FFFFFFFFFFFFFFFFC90FDAA22168C234C4C6628B80DC1CD129024E088A67CC74020BBEA63B139B22514A08798E3404DD"
    "EF9519B3CD3A431B302B0A6DF25F14374FE1356D6D51C245E485B576625E7EC6F44C42E9A637ED6B0BFF5CB6F406B7ED"
    "EE386BFB5A899FA5AE9F24117C4B1FE649286651ECE65381FFFFFFFFFFFFFFFE");

/// Worked out on the bytes, apart from the arithmetic that the cipher does.
bool keepsTheSessionSecret(QByteArray key)
{
    while (key.startsWith('\0'))
        key.remove(0, 1);
    if (key.isEmpty() || key == "\x01" || key.size() > kPrimeLessOne.size())
        return false;
    return key.size() < kPrimeLessOne.size() || key < kPrimeLessOne;
}

/// A session with a keyring that plays by the rules, made once.
struct HonestPair {
    HonestPair()
    {
        ours.agree(keyring.publicKey());
        keyring.agree(ours.publicKey());
    }
    SecretCipher ours;
    SecretCipher keyring;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const QByteArray input = fuzz::bytesOf(data, size);
    const qsizetype keySize = std::min<qsizetype>(data[0] | data[1] << 8, input.size() - 2);
    const QByteArray key = input.mid(2, keySize);
    const QByteArray vector = input.mid(2 + keySize, kVectorSize);
    const QByteArray sealed = input.mid(2 + keySize + kVectorSize);

    SecretCipher cipher;
    bool isAgreed = false;
    try {
        cipher.agree(key);
        isAgreed = true;
    } catch (const Error& error) {
        (void)describe(error);
    }
    if (isAgreed != keepsTheSessionSecret(key))
        fuzz::fail(isAgreed ? "A key that hides nothing was taken:" : "A sound key was refused:",
                   key.toHex());
    if (isAgreed) {
        try {
            if (cipher.open({vector, sealed}).size() > sealed.size())
                fuzz::fail("A secret came out longer than it went in:", input.toHex());
        } catch (const Error& error) {
            (void)describe(error);
        }
    }

    // Whatever the secret, an honest keyring gives back what was stored.
    static const HonestPair pair;
    if (pair.keyring.open(pair.ours.seal(sealed)) != sealed)
        fuzz::fail("A secret did not come back as it was stored:", sealed.toHex());
    return 0;
}
