#pragma once

#include "Common/Formats.h"
#include "Common/Localization.h"
#include "Parlowe/NoticeItem.h"

namespace vantorel {

/// The line beneath a notice's title: its date, and its version if it has one.
inline QString captionOf(const NoticeItem& notice)
{
    const QString date = dateToString(notice.date, DriveDateFormat::display);
    return notice.update ? date + "  ·  " + localized("notice_update_version", notice.appVersion()) : date;
}

} // namespace vantorel
