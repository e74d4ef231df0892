#pragma once

#include <QPointer>
#include <QWidget>

namespace vantorel {

class AppActions;
class DownloadViewModel;
class Overlay;
struct CommonPopupConfig;

/// The content of the downloaded-files window.
class DownloadManagerView : public QWidget {
public:
    static constexpr QSize windowSize{800, 590};

    DownloadManagerView(DownloadViewModel& viewModel, AppActions& app, QWidget* parent = nullptr);

private:
    void confirmConversion();
    /// Shows a popup over the window, in place of the one that is up.
    void present(CommonPopupConfig config);

    DownloadViewModel& m_viewModel;
    AppActions& m_app;
    QPointer<Overlay> m_sheet;
};

} // namespace vantorel
