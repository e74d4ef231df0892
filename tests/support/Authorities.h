#pragma once

#include <QString>

namespace vantorel::test {

/// Copies an authority's PEM file into `folder` under the name by which OpenSSL looks it up, as a system
/// keeps the authorities that it trusts.
void fileForLookup(const QString& authority, const QString& folder);

} // namespace vantorel::test
