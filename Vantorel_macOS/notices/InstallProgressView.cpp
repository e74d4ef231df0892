#include "notices/InstallProgressView.h"

#include "Common/Localization.h"
#include "notices/NoticeViewModel.h"
#include "toolkit/Label.h"
#include "toolkit/Layout.h"
#include "toolkit/Progress.h"

namespace vantorel {

InstallProgressView::InstallProgressView(NoticeViewModel& viewModel, QWidget* parent)
    : QWidget(parent)
{
    const TextStyle style{TextStyle::Subtitle().font, Colors::primaryTextColor};
    auto* step = new Label({}, style);
    auto* percent = new Label({}, style);
    auto* spinner = new Spinner(14);
    auto* bar = new ProgressBar(localized("IDS_NEED_UPDATE"));

    setFixedSize(windowSize);
    setLayout(column({.spacing = 6, .margins = {16, 8, 16, 10}},
                     {row({}, {expanding(step), percent, spinner}), bar}));

    viewModel.progress.observe(this, [=](const UpdateProgress& progress) {
        const bool isDownloading = progress.step == UpdaterProcessType::downloading;
        step->setText(isDownloading ? localized("update_downloading") : localized("update_installing"));
        percent->setText(QString::number(progress.percent) + '%');
        percent->setVisible(isDownloading);
        spinner->setVisible(!isDownloading);
        bar->setValue(progress.percent);
    });
}

} // namespace vantorel
