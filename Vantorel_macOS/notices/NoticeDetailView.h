#pragma once

#include <QWidget>

namespace vantorel {

class NoticeViewModel;
struct NoticeItem;

/// One notice, and "update now" if it announces a newer version. Its buttons close the window that it is in.
class NoticeDetailView : public QWidget {
public:
    NoticeDetailView(NoticeViewModel& viewModel, const NoticeItem& noticeItem, QWidget* parent = nullptr);
};

} // namespace vantorel
