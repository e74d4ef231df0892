#pragma once

#include <QString>

namespace vantorel::test {

/// Copies an authority's PEM file into `folder` under the name by which OpenSSL looks it up, as a system
/// keeps the authorities that it trusts.
void fileForLookup(const QString& authority, const QString& folder);

/// Gives this process a mount namespace of its own, and answers whether it could. Called before any thread
/// starts: a user who is not the administrator can leave only a process of one thread.
bool enterOwnMounts();

/// In that namespace, puts `folder` over the one where the system's authorities are looked up, with
/// `authority` as the only one in it. Throws `Error`.
void trustAsTheSystemsOnly(const QString& authority, const QString& folder);

} // namespace vantorel::test
