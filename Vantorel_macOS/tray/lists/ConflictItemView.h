#pragma once

#include "tray/lists/ErrorItemView.h"

namespace vantorel {

/// A row of the conflicted items: the name over its two versions, this computer's first.
class ConflictItemView : public ErrorItemView {
public:
    explicit ConflictItemView(ItemAction onDelete);

    QList<Hotspot> hotspots(const QRect& row, const SyncedItemModel& item) const override;
    QString spokenText(const SyncedItemModel& item) const override;

protected:
    void paintRow(QPainter& painter, const QRect& row, const SyncedItemModel& item) const override;
};

} // namespace vantorel
