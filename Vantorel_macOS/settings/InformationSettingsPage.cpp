#include "settings/InformationSettingsPage.h"

#include "Common/Localization.h"
#include "notices/NoticeViewModel.h"
#include "settings/PageLayout.h"
#include "toolkit/Button.h"

#include <QMouseEvent>

namespace vantorel {
namespace {

using PageLayout::shownWhile;
using ButtonStyles = SettingButton::SettingButtonStyles;

constexpr auto kSendLogDebounce = 200ms;

/// A title that hides a gesture for support: seven quick clicks.
class SecretTitle : public Label {
public:
    SecretTitle(const QString& text, Action onGesture)
        : Label(text, TextStyle::Title())
        , m_onGesture(std::move(onGesture))
    {}

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        const Duration now = Scheduler::shared().now();
        m_tapCount = now - std::exchange(m_lastTapTime, now) < kLongestGap ? m_tapCount + 1 : 1;
        if (m_tapCount == kTaps)
            m_onGesture();
    }

private:
    static constexpr int kTaps = 7;
    static constexpr auto kLongestGap = 800ms;

    Action m_onGesture;
    int m_tapCount = 0;
    Duration m_lastTapTime{};
};

QLayout* infoRow(const QString& name, LayoutItem value)
{
    // Its smaller text sits at the bottom of a box that ends as far below the value's first baseline as the
    // name's own descent, so the two share that baseline.
    const TextStyle style = TextStyle::Subtitle();
    const int height = QFontMetrics(TextStyle::Default().font).ascent() + QFontMetrics(style.font).descent();
    auto* const label =
        sized(new Label(name, style, {.alignment = Qt::AlignLeft | Qt::AlignBottom}), 100, height);
    return row({.spacing = 8, .margins = {0, 4, 4, 8}}, {aligned(label, Qt::AlignTop), expanding(value)});
}

Label* quotaLabel(const Published<QuotaText>& quota)
{
    auto* const label = paragraph({});
    quota.observe(label, [label](const QuotaText& text) {
        const TextStyle plain = TextStyle::Default();
        const TextStyle highlighted{plain.font, Colors::primaryBlue700};
        label->setAttributedText({{{text.before, plain}, {text.free, highlighted}, {text.after, plain}}});
    });
    return label;
}

} // namespace

InformationSettingsPage::InformationSettingsPage(SettingViewModel& viewModel, AppActions& app,
                                                 Action onShowCopyInformation,
                                                 Action onShowSendLogSettingPage)
    : m_viewModel(viewModel)
    , m_app(app)
{
    const auto resetLoginData = [&app] { app.resetLoginData(); };
    const auto copy = [this, onShowCopyInformation] {
        m_viewModel.input.send(SettingInput::CopySettingInfo{});
        onShowCopyInformation();
    };
    const auto sendLog = [this, onShowSendLogSettingPage] {
        m_sendLogDebouncer.debounce(kSendLogDebounce, onShowSendLogSettingPage);
        m_app.sendBrannicScreenEventData(BrannicEventType::infoSendLogInfo);
    };

    const auto& isLoggedIn = viewModel.isLoggedIn;
    setLayout(
        column(PageLayout::page,
               {
                   PageLayout::title(new SecretTitle(localized("hybrid_setting_info"), resetLoginData)),
                   shownWhile(isLoggedIn, infoRow(localized("hybrid_info_info"), accountLabel())),
                   infoRow(localized("hybrid_info_pcname"), new Label(SettingViewModel::computerName())),
                   infoRow(localized("hybrid_info_osinfo"), paragraph(SettingViewModel::osVersion())),
                   infoRow(localized("hybrid_info_version"), new Label(SettingViewModel::version())),
                   updateStatus(),
                   shownWhile(isLoggedIn, infoRow(localized("Hybrid_setting_appinfo_licence"),
                                                  row({}, {licenceLink(), stretch()}))),
                   shownWhile(isLoggedIn, diskUsage()),
                   space(16),
                   row({.spacing = 8},
                       {
                           stretch(),
                           new SettingButton(localized("IDS_BTN_COPY"), copy),
                           new SettingButton(localized("IDS_SEND_LOG"), sendLog),
                       }),
                   stretch(),
               }));

    if (viewModel.noticeViewModel)
        viewModel.noticeViewModel->getLastestNotice();
    viewModel.output.send(SettingOutput::InformationPageDidAppear{});
}

void InformationSettingsPage::hideEvent(QHideEvent*)
{
    m_sendLogDebouncer.cancel();
}

QWidget* InformationSettingsPage::accountLabel()
{
    auto* const label = new Label;
    m_viewModel.user.observe(label, [label](const auto& user) { label->setText(user ? user->name : "?"); });
    return label;
}

QLayout* InformationSettingsPage::updateStatus()
{
    const auto noticeItem = std::make_shared<NoticeItem>();
    const auto openNotice = [this, noticeItem] {
        m_app.openNoticeDetailWindow(*noticeItem);
        m_app.sendBrannicScreenEventData(BrannicEventType::notifyUpdate);
    };
    auto* const status = new Label(localized("notice_version"));
    auto* const button =
        new SettingButton(localized("IDS_UPDATER_INFOBOX_TITLE2"), openNotice, ButtonStyles::list);
    button->hide();

    if (auto* const notices = m_viewModel.noticeViewModel) {
        notices->getLastestNoticeOutput.subscribe(this, [=](const NoticeItem& notice) {
            const bool isAvailable = NoticeViewModel::offersUpdate(notice);
            *noticeItem = notice;
            status->setText(localized(isAvailable ? "IDS_NOTICE_AVAILABLE" : "notice_version"));
            button->setVisible(isAvailable);
            // The keyboard reaches the button and skips the sentence before it, which says what it is for.
            button->setAccessibleDescription(status->text());
        });
    }
    return row({.spacing = 8, .margins = {108, 0, 0, 2}}, {status, button, stretch()});
}

QWidget* InformationSettingsPage::licenceLink()
{
    const auto style = ButtonStyle::link(TextStyle{.color = Colors::primaryBlue700}.underlined());
    return new Button(localized("Hybrid_setting_appinfo_licence_view"), style,
                      [this] { m_viewModel.input.send(SettingInput::OpenLegalDocumentation{}); });
}

QLayout* InformationSettingsPage::diskUsage()
{
    const auto viewDetail = [this] {
        m_viewModel.input.send(SettingInput::OpenMyDriveInfo{});
        m_app.sendBrannicScreenEventData(BrannicEventType::viewMyDriveDetail);
    };
    auto* const myDrive = column(
        {.spacing = 8},
        {
            quotaLabel(m_viewModel.myDriveQuota),
            row({}, {new SettingButton(localized("info_mydrive_view_detail"), viewDetail, ButtonStyles::list),
                     stretch()}),
        });
    return column(
        {.spacing = 8},
        {
            PageLayout::sectionBreak(Colors::primaryGray110),
            PageLayout::title(localized("hybrid_info_diskinfo")),
            infoRow(localized("hybrid_info_mypcinfo"), quotaLabel(m_viewModel.myPCQuota)),
            shownWhile(m_viewModel.usePrivateFolder, infoRow(localized("hybrid_info_mydriveinfo"), myDrive)),
        });
}

} // namespace vantorel
