#pragma once

#include "tray/lists/ErrorItemView.h"

namespace vantorel {

/// A row of the failed items: the name over the reason, and a link if there is help for it.
class FailItemView : public ErrorItemView {
public:
    FailItemView(ItemAction onDelete, std::function<void(const QString& helpURL)> onMoreInfoClicked);

    QList<Hotspot> hotspots(const QRect& row, const SyncedItemModel& item) const override;
    QString spokenText(const SyncedItemModel& item) const override;

protected:
    void paintRow(QPainter& painter, const QRect& row, const SyncedItemModel& item) const override;

private:
    struct Parts;
    static Parts layOut(const QRect& row, const SyncedItemModel& item);

    std::function<void(const QString&)> m_onMoreInfoClicked;
};

} // namespace vantorel
