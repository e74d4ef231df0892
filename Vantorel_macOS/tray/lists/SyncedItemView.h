#pragma once

#include "Platform/system/Scheduler.h"
#include "tray/lists/ItemDelegate.h"

namespace vantorel {

class SyncViewModel;

/// A row of the recent items: the file's icon, its name, and how its sync stands.
class SyncedItemView : public ItemDelegate {
public:
    explicit SyncedItemView(const SyncViewModel& viewModel);

    QList<Hotspot> hotspots(const QRect& row, const SyncedItemModel& item) const override;
    QString spokenText(const SyncedItemModel& item) const override;

protected:
    void paintRow(QPainter& painter, const QRect& row, const SyncedItemModel& item) const override;

private:
    void scheduleTurn() const;

    const SyncViewModel& m_viewModel;
    /// Started by painting a turning icon, so it runs only while one can be seen.
    mutable Timer m_nextTurn;
};

} // namespace vantorel
