#pragma once

#include "Platform/system/Codable.h"

namespace vantorel {

struct Banner {
    std::optional<QString> productCode;
    QString url;
    QString slotId;
    qint64 rollingCount = 0;
    std::optional<QString> revision;
    CODABLE(productCode, url, slotId, rollingCount, revision)
};

struct BannerSection {
    QString type;
    QList<Banner> banners;
    CODABLE(type, banners)
};

} // namespace vantorel
