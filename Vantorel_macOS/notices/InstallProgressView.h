#pragma once

#include <QWidget>

namespace vantorel {

class NoticeViewModel;

class InstallProgressView : public QWidget {
public:
    static constexpr QSize windowSize{380, 50};

    explicit InstallProgressView(NoticeViewModel& viewModel, QWidget* parent = nullptr);
};

} // namespace vantorel
