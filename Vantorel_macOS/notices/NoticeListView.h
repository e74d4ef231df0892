#pragma once

#include <QWidget>

namespace vantorel {

class NoticeViewModel;

/// All notices, with the unread ones marked. Making it fetches the list anew.
class NoticeListView : public QWidget {
public:
    explicit NoticeListView(NoticeViewModel& viewModel, QWidget* parent = nullptr);
};

} // namespace vantorel
