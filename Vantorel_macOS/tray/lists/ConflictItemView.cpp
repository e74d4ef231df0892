#include "tray/lists/ConflictItemView.h"

#include "BusinessLogic/FileUtils.h"
#include "Common/Formats.h"
#include "toolkit/Text.h"

namespace vantorel {
namespace {

constexpr int kVersionCount = 2;
constexpr int kUpdateTimeWidth = 120;

QList<FileInfo> versions(const SyncedItemModel& item)
{
    const auto* conflict = std::get_if<SyncedItemModel::Conflicted>(&item.syncedItemState);
    return conflict ? QList{conflict->local, conflict->remote} : QList<FileInfo>();
}

QString updateTimeText(const FileInfo& version)
{
    const std::optional<QDateTime> date = FileUtils::getDate(version.updateTime);
    return date ? dateToString(*date, DriveDateFormat::display) : QString();
}

/// Every name stops where the column of times begins.
QRect namePart(const QRect& line)
{
    return line.adjusted(0, 0, -(24 + kUpdateTimeWidth), 0);
}

QRect timePart(const QRect& line)
{
    return line.adjusted(line.width() - kUpdateTimeWidth, 0, 0, 0);
}

} // namespace

ConflictItemView::ConflictItemView(ItemAction onDelete)
    : ErrorItemView(79, std::move(onDelete))
{}

QList<Hotspot> ConflictItemView::hotspots(const QRect& row, const SyncedItemModel& item) const
{
    const QRect column = textColumn(row, kVersionCount);
    QList<Hotspot> spots{
        {.rect = row, .onDoubleClick = revealing(item)},
        {.rect = nameRect(namePart(column), item), .toolTip = item.name},
    };
    for (int index = 0; const FileInfo& version : versions(item))
        spots.append({.rect = namePart(detailLine(column, index++)), .toolTip = version.name});
    return spots << deleteButton(row, item);
}

QString ConflictItemView::spokenText(const SyncedItemModel& item) const
{
    QStringList parts{item.name};
    for (const FileInfo& version : versions(item))
        parts << (version.name + ' ' + updateTimeText(version)).trimmed();
    return parts.join(", ");
}

void ConflictItemView::paintRow(QPainter& painter, const QRect& row, const SyncedItemModel& item) const
{
    const QRect column = textColumn(row, kVersionCount);
    paintFrame(painter, row, namePart(column), item);
    for (int index = 0; const FileInfo& version : versions(item)) {
        const QRect line = detailLine(column, index++);
        drawText(painter, namePart(line), version.name, TextStyle::Subtitle());
        drawText(painter, timePart(line), updateTimeText(version), TextStyle::Subtitle(),
                 {.alignment = Qt::AlignCenter});
    }
}

} // namespace vantorel
