#include "Common/Item.h"

#include "Common/CommonConstants.h"
#include "Common/Formats.h"

namespace vantorel {

bool IdInfo::isValid() const
{
    using CommonConstants::InvalidValue::invalidString;
    return parentId != invalidString && id != invalidString;
}

void Item::updateTimeInMillisIfNeeded()
{
    if (createdTimeInMillis == 0)
        createdTimeInMillis = timeInMillis(createdTime);
    if (modifiedTimeInMillis == 0)
        modifiedTimeInMillis = timeInMillis(modifiedTime);
}

qint64 timeInMillis(const QString& text)
{
    const auto date = dateFrom(text, DriveDateFormat::server);
    return date ? date->toMSecsSinceEpoch() : 0;
}

} // namespace vantorel
