#pragma once

#include "Common/Formats.h"
#include "Common/Localization.h"
#include "Parlowe/NoticeItem.h"

namespace vantorel {

/// The line beneath a notice's title: its date, and its version if it has one.
inline QString captionOf(const NoticeItem& notice)
{
    QString date = dateToString(notice.date, DriveDateFormat::display);
    if (!notice.update)
        return date;
    // Chinese type sets the dot full-width, with room of its own on either side.
    return localized("notice_caption_update", date, localized("notice_update_version", notice.appVersion()));
}

} // namespace vantorel
