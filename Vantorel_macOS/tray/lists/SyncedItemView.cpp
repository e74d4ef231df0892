#include "tray/lists/SyncedItemView.h"

#include "Common/Localization.h"
#include "status/SyncViewModel.h"
#include "toolkit/Images.h"
#include "toolkit/Progress.h"
#include "toolkit/Text.h"
#include "tray/lists/ItemListView.h"

#include <QPainter>

namespace vantorel {
namespace {

constexpr int kMargin = 24;
constexpr int kGap = 8;
constexpr int kTypeIconSide = 24;
constexpr int kStatusIconSide = 16;
constexpr TextFlow kNameFlow{.elide = Qt::ElideMiddle};

QRect nameRect(const QRect& row)
{
    return row.adjusted(kMargin + kTypeIconSide + kGap, 0, -(kGap + kStatusIconSide + kMargin), 0);
}

QString spokenStatus(const SyncedItemModel& item)
{
    if (item.isInProgress())
        return localized("SYSTRAY_STATUS_SYNC");
    if (item.syncedStatus == SyncStatus::paused)
        return localized("SYSTRAY_STATUS_STOP");
    if (item.isFailure() || item.syncedStatus == SyncStatus::cancelled)
        return localized("tray_item_not_synced");
    return localized("tray_item_synced");
}

} // namespace

SyncedItemView::SyncedItemView(const SyncViewModel& viewModel)
    : ItemDelegate(60)
    , m_viewModel(viewModel)
{}

QList<Hotspot> SyncedItemView::hotspots(const QRect& row, const SyncedItemModel& item) const
{
    const bool isCut = TextBlock({item.name, TextStyle()}, kNameFlow, nameRect(row).width()).isElided();
    return {{.rect = row, .toolTip = isCut ? item.name : QString(), .onDoubleClick = revealing(item)}};
}

QString SyncedItemView::spokenText(const SyncedItemModel& item) const
{
    return item.name + ", " + spokenStatus(item) + ", " + item.relativeTimeText();
}

void SyncedItemView::paintRow(QPainter& painter, const QRect& row, const SyncedItemModel& item) const
{
    if (m_viewModel.hoveringItem.get() == item)
        painter.fillRect(row, Colors::listHoverBackgroundColor);
    if (!m_viewModel.hidesSeparator(item))
        painter.fillRect(kMargin, row.bottom(), row.width() - 2 * kMargin, 1, Colors::primaryGray110);

    drawImage(painter, iconRect(row, kMargin, kTypeIconSide), item.fileExtension());
    drawText(painter, nameRect(row), item.name, {}, kNameFlow);

    const QRect status = iconRect(row, row.width() - kMargin - kStatusIconSide, kStatusIconSide);
    if (item.isInProgress()) {
        CircularProgressView::draw(painter, status, item.syncedImg);
        scheduleTurn();
    } else {
        drawImage(painter, status, item.syncedImg);
    }
}

void SyncedItemView::scheduleTurn() const
{
    if (!m_nextTurn.isActive())
        m_nextTurn.start(1s - Scheduler::shared().now() % 1s, [this] { list().viewport()->update(); });
}

} // namespace vantorel
