#pragma once

#include <QWidget>

namespace vantorel {

class ItemListView;
class Label;
class SyncViewModel;

/// The middle of the tray: the recent items, or a line that says why there are none.
class MainSyncListView : public QWidget {
public:
    explicit MainSyncListView(SyncViewModel& viewModel);

private:
    void refresh();

    SyncViewModel& m_viewModel;
    ItemListView* m_list;
    Label* m_guide;
    QWidget* m_emptyState;
    QString m_shownStatus;
};

} // namespace vantorel
