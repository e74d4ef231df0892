#include "notices/InstallProgressView.h"

#include "Common/Localization.h"
#include "Platform/desktop/Accessibility.h"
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

    // The window has nothing to press, so the focus rests on the bar: a screen reader says its step as the
    // window opens, and follows its percentage as it grows.
    bar->setFocusPolicy(Qt::StrongFocus);
    bar->setFocus();

    viewModel.progress.observe(this, [=](const UpdateProgress& progress) {
        const bool isDownloading = progress.step == UpdaterProcessType::downloading;
        const QString stepText = localized(isDownloading ? "update_downloading" : "update_installing");
        if (stepText != step->text()) {
            step->setText(stepText);
            bar->setAccessibleName(stepText);
            // Qt 6.4 tells a screen reader that the bar's name changed without the new name, so the new
            // step is said outright.
            accessibility::announce(bar, stepText);
        }
        percent->setText(QString::number(progress.percent) + '%');
        percent->setVisible(isDownloading);
        spinner->setVisible(!isDownloading);
        bar->setValue(progress.percent);
    });
}

} // namespace vantorel
