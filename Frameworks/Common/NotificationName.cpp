#include "Common/NotificationName.h"

#include "Platform/system/DistributedNotifications.h"

namespace vantorel {

void distributed(NotificationName notification, const QString& object)
{
    DistributedNotifications::shared().post(rawValue(notification), object);
}

} // namespace vantorel
