#pragma once

#include <QWidget>

namespace vantorel {

class AppActions;
class DownloadViewModel;

/// The content of the downloaded-files window.
class DownloadManagerView : public QWidget {
public:
    static constexpr QSize windowSize{800, 590};

    DownloadManagerView(DownloadViewModel& viewModel, AppActions& app, QWidget* parent = nullptr);
};

} // namespace vantorel
