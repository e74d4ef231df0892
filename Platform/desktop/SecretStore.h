#pragma once

#include "Platform/system/Error.h"
#include "Platform/system/Task.h"

#include <QByteArray>
#include <QString>

#include <optional>

/// This instance's secrets, in the user's keyring (the Secret Service) and nowhere else.
///
/// Requests are carried out one by one in the order of the calls, whether or not their tasks are awaited.
/// Each ends within a time limit.
namespace vantorel::SecretStore {

/// The keyring is absent, stays locked or does not answer. This says nothing about what it holds.
class Unavailable : public Error {
public:
    using Error::Error;
};

/// Nothing if there is no such secret.
Task<std::optional<QByteArray>> read(const QString& key);

Task<> write(const QString& key, const QByteArray& secret);

/// Removing a secret that is not there succeeds.
Task<> remove(const QString& key);

} // namespace vantorel::SecretStore
