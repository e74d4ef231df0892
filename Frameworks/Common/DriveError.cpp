#include "Common/DriveError.h"

namespace vantorel {

DriveError::DriveError(Code failure, const QString& detail)
    : Error(detail.isEmpty() ? rawValue(failure) : detail)
    , code(failure)
{}

} // namespace vantorel
