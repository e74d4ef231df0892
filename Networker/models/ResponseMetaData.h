#pragma once

#include "Platform/system/Codable.h"

namespace vantorel {

struct ResponseMetaData {
    /// What to ask the next page with; absent on the last one.
    std::optional<QString> nextCursor;
    CODABLE(nextCursor)
};

} // namespace vantorel
