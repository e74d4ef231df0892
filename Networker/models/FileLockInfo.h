#pragma once

#include "Networker/models/UserInfo.h"

namespace vantorel {

struct FileLockInfo {
    QString createdTime;
    UserInfo lockUser;
    CODABLE(createdTime, lockUser)
};

} // namespace vantorel
