#include "downloads/DownloadManagerView.h"

#include "Common/Formats.h"
#include "Common/Localization.h"
#include "Platform/desktop/Accessibility.h"
#include "downloads/DownloadViewModel.h"
#include "downloads/DownloadedFileList.h"
#include "support/AppActions.h"
#include "support/LayoutMetrics.h"
#include "toolkit/Button.h"
#include "toolkit/CommonPopupView.h"
#include "toolkit/Label.h"
#include "toolkit/Layout.h"
#include "toolkit/Overlay.h"
#include "toolkit/Placeholder.h"
#include "toolkit/Progress.h"
#include "toolkit/SegmentedView.h"

#include <QStackedLayout>

namespace vantorel {
namespace {

using namespace LayoutMetrics;

constexpr int kTabCount = 4;
constexpr int kPopupRadius = 12;

QString checkedSizeOf(const DownloadViewModel& viewModel)
{
    return toHumanReadableQuotaWithLength(viewModel.checkedSize(), 1);
}

QWidget* tabsOf(DownloadViewModel& viewModel)
{
    auto* tabs = new SegmentedBar(
        QStringList(kTabCount),
        [&viewModel](int index) { viewModel.selectTab(static_cast<DownloadTab>(index)); }, Inset::large);
    const auto showTabs = [tabs, &viewModel] {
        for (int index = 0; index < kTabCount; ++index)
            tabs->setTitle(index, viewModel.tabTitle(static_cast<DownloadTab>(index)));
        tabs->setSelectedIndex(static_cast<int>(viewModel.tab()));
    };
    viewModel.itemsChanged.subscribe(tabs, showTabs);
    showTabs();
    return tabs;
}

/// The list, or what stands in its place.
QWidget* contentOf(DownloadViewModel& viewModel)
{
    auto* list = new DownloadedFileList(viewModel);
    QWidget* loading = placeholder(new Spinner(IconSize::medium), localized("download_loading"));
    QWidget* empty = placeholder(nullptr, localized("download_empty"));
    QWidget* failed = placeholder(nullptr, localized("download_load_failed"));

    auto* pages = new QStackedLayout;
    QWidget* content = group(pages);
    for (QWidget* page : std::initializer_list<QWidget*>{list, loading, empty, failed})
        pages->addWidget(page);

    const auto currentPage = [=, &viewModel]() -> QWidget* {
        if (viewModel.count(viewModel.tab()) > 0)
            return list;
        if (viewModel.isLoading.get())
            return loading;
        return viewModel.didLoadFail() ? failed : empty;
    };
    viewModel.itemsChanged.subscribe(content, [=] { pages->setCurrentWidget(currentPage()); });
    viewModel.isLoading.observe(content, [=](bool) { pages->setCurrentWidget(currentPage()); });
    return content;
}

QWidget* footerOf(DownloadViewModel& viewModel, Action convert)
{
    auto* summary = new Label({}, {.color = Colors::primaryGray800});
    // What the summary said last, so that a screen reader hears each change once.
    auto summaryText = std::make_shared<QString>();
    auto* button =
        new Button(localized("ALERT_CHANGE_ONLINE_TITLE"), ButtonStyle::primary(), std::move(convert));
    const auto showSelection = [=, &viewModel] {
        const qsizetype count = viewModel.checkedCount();
        const QString text =
            count > 0 ? localized("download_selected", count, checkedSizeOf(viewModel)) : QString();
        if (std::exchange(*summaryText, text) != text)
            accessibility::announce(summary, text);
        summary->setText(text);
        button->setEnabled(count > 0);
    };
    viewModel.selectionChanged.subscribe(button, showSelection);
    showSelection();
    return group(row({.spacing = Spacing::medium, .margins = sides(Inset::large, Spacing::medium)},
                     {expanding(summary), button}));
}

} // namespace

DownloadManagerView::DownloadManagerView(DownloadViewModel& viewModel, AppActions& app, QWidget* parent)
    : QWidget(parent)
    , m_viewModel(viewModel)
    , m_app(app)
{
    setMinimumSize(windowSize);
    setLayout(
        column({}, {
                       column({.margins = {Inset::large, Inset::medium, Inset::large, Inset::small}},
                              {paragraph(localized("download_guide"), {.color = Colors::subTextColor})}),
                       tabsOf(viewModel),
                       expanding(contentOf(viewModel)),
                       separator(Colors::borderColor),
                       footerOf(viewModel, [this] { confirmConversion(); }),
                   }));

    viewModel.convertingResultInfo.subscribe(this,
                                             [this](const QString& result) { present({.message = result}); });
}

void DownloadManagerView::confirmConversion()
{
    present({
        .message =
            localized("ALERT_CHANGE_ONLINE_CONFIRM", m_viewModel.checkedCount(), checkedSizeOf(m_viewModel)),
        .showIcon = true,
        .primaryButtonAction =
            [this] {
                m_app.sendBrannicScreenEventData(BrannicEventType::switchOnline);
                m_viewModel.convertCheckedItems();
            },
        .showSecondaryButton = true,
        .secondaryButtonText = localized("alert_cancel"),
    });
}

void DownloadManagerView::present(CommonPopupConfig config)
{
    if (m_sheet)
        m_sheet->dismiss();
    config.title = localized("ALERT_CHANGE_ONLINE_TITLE");
    config.cornerRadius = kPopupRadius;
    config.primaryButtonText = localized("alert_confirm");
    m_sheet = (new CommonPopupView(config))->showOver(this);
}

} // namespace vantorel
