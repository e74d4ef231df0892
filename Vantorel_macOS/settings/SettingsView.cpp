#include "settings/SettingsView.h"

#include "Common/CommonNotice.h"
#include "Common/Localization.h"
#include "Platform/desktop/Accessibility.h"
#include "settings/BasicSettingsPage.h"
#include "settings/FAQSettingsPage.h"
#include "settings/InformationSettingsPage.h"
#include "settings/NotificationSettingsPage.h"
#include "settings/SendLogSettingPage.h"
#include "settings/SettingsTabItem.h"
#include "toolkit/DriveAlert.h"

namespace vantorel {

using enum SettingsCategory;

SettingsView::SettingsView(SettingsStorage storage, SettingViewModel& viewModel, AppActions& app)
    : DynamicHostingView(700)
    , m_storage(std::move(storage))
    , m_viewModel(viewModel)
    , m_app(app)
    , m_pageArea(scrolling(new QWidget))
{
    setLayout(row({}, {sidebar(), expanding(m_pageArea)}));

    const auto onChange = [this](auto) { refresh(); };
    viewModel.isLoggedIn.changes().subscribe(this, onChange);
    CommonNotice::isForceUpdate().changes().subscribe(this, onChange);
    viewModel.current.observe(this, onChange);
    viewModel.heightOfView.observe(this, [this](int height) { setContentHeight(height); });
}

namespace {

LayoutItem centred(QWidget* entry)
{
    return aligned(entry, Qt::AlignHCenter);
}

} // namespace

QWidget* SettingsView::sidebar()
{
    using Event = BrannicEventType;
    // The categories are wider than the sidebar leaves room for, so every entry is centred in it.
    m_allTabs = group(column(
        {}, {
                centred(tab(basic, localized("hybrid_setting_general_default"), Event::basicSettings)),
                centred(tab(notification, localized("hybrid_noti_filenoti").trimmed(), Event::noticeTab)),
                centred(tab(information, localized("hybrid_setting_info"), Event::informsTab)),
                stretch(),
                row({.margins = {16, 0, 4, 0}}, {separator(Colors::primaryGray120)}),
                space(8),
                centred(tab(faq, localized("IDS_SETTINGS_MENU_FAQ"), Event::faqTab, "icon-question-mark")),
            }));

    auto* const onlyTab = new SettingsTabItem(localized("hybrid_setting_info"), {});
    onlyTab->setChecked(true);
    m_informationOnly = group(column({}, {centred(onlyTab), stretch()}));
    accessibility::setRole(m_allTabs, QAccessible::PageTabList);
    accessibility::setRole(m_informationOnly, QAccessible::PageTabList);

    auto* const panel = new Panel({.fill = Colors::primaryGray100},
                                  column({.margins = {5, 10, 5, 16}}, {m_allTabs, m_informationOnly}));
    panel->setFixedWidth(190);
    return panel;
}

SettingsTabItem* SettingsView::tab(SettingsCategory category, const QString& title, BrannicEventType event,
                                   const QString& icon)
{
    const auto select = [this, category, event] {
        m_viewModel.current.set(category);
        m_app.sendBrannicScreenEventData(event);
    };
    auto* const item = new SettingsTabItem(title, select, icon);
    m_viewModel.current.observe(item,
                                [=](SettingsCategory current) { item->setChecked(current == category); });
    return item;
}

void SettingsView::showEvent(QShowEvent* event)
{
    focusShownTab();
    DynamicHostingView::showEvent(event);
}

void SettingsView::focusShownTab()
{
    // However the page was chosen, from its tab or from a menu elsewhere, the keyboard starts where the eye
    // does: on the tab of the page that shows.
    for (SettingsTabItem* tab : findChildren<SettingsTabItem*>()) {
        if (tab->isChecked() && tab->isVisibleTo(this))
            tab->setFocus();
    }
}

void SettingsView::refresh()
{
    const bool isUnlocked = m_viewModel.isUnlocked();
    m_allTabs->setVisible(isUnlocked);
    m_informationOnly->setVisible(!isUnlocked);

    const SettingsCategory current = m_viewModel.current.get();
    const bool isAvailable = isUnlocked || current == information || current == faq;
    const auto category = isAvailable ? std::optional(current) : std::nullopt;
    if (std::exchange(m_shown, category) == category)
        return;
    m_pageArea->setWidget(page(category));
    m_pageArea->widget()->setAutoFillBackground(false);
    if (isVisible())
        focusShownTab();
}

QWidget* SettingsView::page(std::optional<SettingsCategory> category)
{
    if (category == basic)
        return new BasicSettingsPage(m_storage, m_viewModel, m_app);
    if (category == notification)
        return new NotificationSettingsPage(m_storage, m_app);
    if (category == information) {
        return new InformationSettingsPage(
            m_viewModel, m_app, [this] { showCopyInformation(); }, [this] { showSendLogSettingPage(); });
    }
    if (category == faq)
        return new FAQSettingsPage;
    return new QWidget;
}

void SettingsView::showCopyInformation()
{
    (new DriveAlert(localized("hybrid_information_copy"), {}, localized("IDS_OK")))->showOver(this);
    m_app.sendBrannicScreenEventData(BrannicEventType::infoCopyInfo);
}

void SettingsView::showSendLogSettingPage()
{
    if (m_viewModel.isLoggedIn.get())
        m_app.openSendLogWindow();
    else
        SendLogSettingPage::loggedOutAlert()->showOver(this);
}

} // namespace vantorel
