#pragma once

#include <QString>

namespace vantorel::CompareVersion {

/// How the first version stands to the second.
enum class Result { newer, older, equal };

/// Compares the first four numbers of two dotted versions. A piece that is no number is passed over.
Result compareVersion(const QString& first, const QString& second);

} // namespace vantorel::CompareVersion
