#pragma once

#include <openssl/sha.h>

#include <array>
#include <string>

namespace vantorel::sandbox {

/// The name of the empty file whose presence lets a user name in with a password. The broker's own
/// password file knows one password for each user, and we need one for each of the user's sessions.
inline std::string passName(const std::string& user, const std::string& password)
{
    const std::string pair = user + '\0' + password;
    std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
    SHA256(reinterpret_cast<const unsigned char*>(pair.data()), pair.size(), digest.data());
    std::string name;
    for (const unsigned char byte : digest)
        name += {"0123456789abcdef"[byte >> 4], "0123456789abcdef"[byte & 15]};
    return name;
}

} // namespace vantorel::sandbox
