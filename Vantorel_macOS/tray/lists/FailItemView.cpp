#include "tray/lists/FailItemView.h"

#include "Common/Localization.h"
#include "toolkit/Layout.h"
#include "toolkit/Text.h"

namespace vantorel {
namespace {

constexpr int kLinkGap = 6;
constexpr int kLeastLinkWidth = 52;

SyncedItemModel::Failed failureOf(const SyncedItemModel& item)
{
    const auto* failure = std::get_if<SyncedItemModel::Failed>(&item.syncedItemState);
    return failure ? *failure : SyncedItemModel::Failed{};
}

TextStyle linkStyle(bool isHovered)
{
    return TextStyle{Fonts::minFont(), isHovered ? Colors::primaryBlue700 : Colors::primaryGray580}
        .underlined();
}

} // namespace

/// A part that the row lacks has an empty rectangle.
struct FailItemView::Parts {
    SyncedItemModel::Failed failure;
    QRect column;
    QRect reason;
    QRect link;
};

FailItemView::FailItemView(ItemAction onDelete, std::function<void(const QString&)> onMoreInfoClicked)
    : ErrorItemView(62, std::move(onDelete))
    , m_onMoreInfoClicked(std::move(onMoreInfoClicked))
{}

FailItemView::Parts FailItemView::layOut(const QRect& row, const SyncedItemModel& item)
{
    const SyncedItemModel::Failed failure = failureOf(item);
    if (failure.reason.isEmpty() && !failure.helpURL)
        return {.column = textColumn(row, 0)};

    const QRect column = textColumn(row, 1);
    const QRect line = detailLine(column, 0);
    if (!failure.helpURL)
        return {failure, column, line};

    // The link keeps its width; it is the reason that gives way.
    QRect link = textRect(line, localized("list_fail_crash_failtab_link"), linkStyle(false));
    link.setWidth(std::max(link.width(), kLeastLinkWidth));
    const QRect reason =
        textRect(line.adjusted(0, 0, -(kLinkGap + link.width()), 0), failure.reason, TextStyle::Subtitle());
    link.translate(reason.isEmpty() ? 0 : reason.width() + kLinkGap, 0);
    return {failure, column, reason, link};
}

QList<Hotspot> FailItemView::hotspots(const QRect& row, const SyncedItemModel& item) const
{
    const auto [failure, column, reason, link] = layOut(row, item);
    QList<Hotspot> spots{
        {.rect = nameRect(column, item) + sides(4), .toolTip = item.name, .onDoubleClick = revealing(item)},
        {.rect = reason, .toolTip = failure.reason},
    };
    if (failure.helpURL) {
        spots.append({.rect = link + sides(4),
                      .name = localized("list_fail_crash_failtab_link"),
                      .onClick = [this, address = *failure.helpURL] { m_onMoreInfoClicked(address); }});
    }
    return spots << deleteButton(row, item);
}

QString FailItemView::spokenText(const SyncedItemModel& item) const
{
    const QString reason = failureOf(item).reason;
    return reason.isEmpty() ? item.name : item.name + ", " + reason;
}

void FailItemView::paintRow(QPainter& painter, const QRect& row, const SyncedItemModel& item) const
{
    const auto [failure, column, reason, link] = layOut(row, item);
    paintFrame(painter, row, column, item);
    if (!reason.isEmpty())
        drawText(painter, reason, failure.reason, TextStyle::Subtitle());
    if (!link.isEmpty())
        drawText(painter, link, localized("list_fail_crash_failtab_link"), linkStyle(isUnderPointer(link)));
}

} // namespace vantorel
