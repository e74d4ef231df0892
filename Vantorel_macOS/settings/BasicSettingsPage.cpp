#include "settings/BasicSettingsPage.h"

#include "Common/CommonConstants.h"
#include "Common/Device.h"
#include "Common/Localization.h"
#include "Logger/Logger.h"
#include "Platform/desktop/LoginItem.h"
#include "Platform/desktop/Window.h"
#include "QXLogin/SSOLogin.h"
#include "notices/NoticeViewModel.h"
#include "settings/PageLayout.h"
#include "settings/SessionList.h"
#include "toolkit/Button.h"
#include "toolkit/ComboBox.h"
#include "toolkit/VantorelAlert.h"

namespace vantorel {
namespace {

using Language = BasicSettingData::Language;
using enum BrannicEventType;

template <class Value>
struct Option {
    Value value;
    const char* label;
    BrannicEventType event;
};

constexpr auto kStorageSenseDays = std::to_array<Option<qint64>>({
    {0, "hybrid_storagesense_day_notchange", noChange},
    {1, "hybrid_storagesense_day_1", oneDayStorageSense},
    {14, "hybrid_storagesense_day_14", fourteenDayStorageSense},
    {30, "hybrid_storagesense_day_30", thirtyDayStorageSense},
    {60, "hybrid_storagesense_day_60", sixtyDayStorageSense},
});

constexpr auto kLanguages = std::to_array<Option<Language>>({
    {Language::english, "language_eng", languageOne},
    {Language::korean, "language_kr", languageKr},
    {Language::chineseSimple, "language_ch_sp", languageCh},
    {Language::chineseTradition, "language_ch_td", languageTw},
    {Language::japanese, "language_jp", languageJp},
});

/// A picker that always shows what is stored. A choice only tells `onChoice` the index of the option.
template <class Value, std::size_t count>
ComboBox* picker(const QString& name, const std::array<Option<Value>, count>& options,
                 const SettingsStorage& storage, Value BasicSettingData::* field,
                 const std::function<void(int)>& onChoice)
{
    auto* const box = sized(new ComboBox(name), 286, 32);
    for (const auto& option : options)
        box->addItem(localized(option.label), static_cast<qint64>(option.value));

    const auto showStored = [box, field](const SettingsData& settings) {
        box->setCurrentIndex(box->findData(static_cast<qint64>(settings.basicSettings.*field)));
    };
    storage.observe(box, showStored);
    QObject::connect(box, &QComboBox::activated, box, [=](int index) {
        showStored(storage.get());
        onChoice(index);
    });
    return box;
}

Task<std::optional<int>> ask(const QString& message, const QStringList& buttons)
{
    return VantorelAlert::ask(localized("IDS_DRIVE_NAME_KX"), message, VantorelAlert::Style::informational,
                              buttons);
}

Task<> inform(QString message)
{
    co_await ask(message, {localized("IDS_BTN_TEXT_CONFIRM")});
}

Task<bool> confirm(QString message)
{
    co_return co_await ask(message, {localized("IDS_BTN_TEXT_CONFIRM"), localized("IDS_BTN_TEXT_CANCEL")})
        == 0;
}

/// The box is ticked only once the secret store holds the login, which may first ask for a keyring password.
Task<> turnOnAutoLogin(StoredSwitch autoLogin)
{
    try {
        co_await SSOLogin::shared().rememberLogin();
        autoLogin.storeOrWarn(true);
        co_return;
    } catch (const Error& error) {
        Logger::warn(LogCategory::login, "Automatic sign-in stays off: " + describe(error));
    }
    co_await inform(localized("login_autologin_failed"));
}

void registerMissingLoginItem()
{
    if (LoginItem::isRegistered())
        return;
    try {
        LoginItem::setRegistered(true);
        Logger::info(LogCategory::general, "Auto-registered to LoginItems via SMAppService (first time)");
    } catch (const Error& error) {
        Logger::error(LogCategory::general, "Failed to auto-register to LoginItems: " + describe(error));
    }
}

} // namespace

BasicSettingsPage::BasicSettingsPage(const SettingsStorage& storage, SettingViewModel& viewModel,
                                     AppActions& app)
    : m_storage(storage)
    , m_viewModel(viewModel)
    , m_app(app)
    , m_autoRun(storage, &BasicSettingData::autoRun)
    , m_disableDuplicateLogin(storage, &BasicSettingData::disableDuplicateLogin)
    , m_hideIcon(storage, &BasicSettingData::hideIcon)
{
    using PageLayout::sectionBreak;
    using PageLayout::title;
    Label* const storageSenseLabel =
        paragraph(localized("hybrid_storagesense_guide_1"), TextStyle::Subtitle());
    auto* const languageLabel = new Label(localized("title_language_setting"), TextStyle::Title());
    setLayout(
        column(PageLayout::page,
               {
                   title(localized("hybrid_setting_general_login")),
                   autoLoginBox(),
                   m_autoRun.toggle(localized("hybrid_auto_launch"), [this](bool isOn) { setAutoRun(isOn); }),
                   m_disableDuplicateLogin.toggle(
                       localized("hybrid_kickout"),
                       [this](bool isOn) { m_alerts.launch(setDisableDuplicateLogin(isOn)); }),
                   new SessionList(viewModel, app),
                   sectionBreak(),
                   title(localized("hybird_Hide Dock Button title")),
                   m_hideIcon.toggle(localized("hybrid_Hide Dock describle"),
                                     [this](bool isOn) { setHideIcon(isOn); }),
                   sectionBreak(),
                   title(localized("hybird_manage_file")),
                   storageSenseLabel,
                   storageSensePicker(storageSenseLabel),
                   space(8),
                   paragraph(localized("hybird_manage_onlinefile_download"), TextStyle::Subtitle()),
                   downloadManagerButton(),
                   sectionBreak(),
                   title(languageLabel),
                   languagePicker(languageLabel),
                   stretch(),
               }));

    if (m_autoRun.isOn())
        registerMissingLoginItem();
}

QWidget* BasicSettingsPage::autoLoginBox()
{
    const StoredSwitch autoLogin(m_storage, &BasicSettingData::autoLogin);
    auto* const box =
        autoLogin.toggle(localized("KX_VBPreferenceDocument start textfield"), [this, autoLogin](bool isOn) {
            if (isOn)
                m_alerts.launch(turnOnAutoLogin(autoLogin));
            else
                autoLogin.storeOrWarn(false);
        });

    // The service decides whether this user may stay signed in, and can change its mind at any time. Until
    // the box is laid out beneath its heading, showing it would open a window of its own.
    const auto followPolicy = [box, autoLogin] {
        const bool isAllowed = Defaults::shared().boolean(CommonConstants::isShowAutoLogin);
        if (!isAllowed || box->parentWidget())
            box->setVisible(isAllowed);
        if (!isAllowed)
            autoLogin.store(false);
    };
    followPolicy();
    Defaults::shared().changes().subscribe(box, [followPolicy](const QString& key) {
        if (key == CommonConstants::isShowAutoLogin)
            followPolicy();
    });
    autoLogin.onChange(this, [this, box](bool isOn) {
        // A login that the secret store refused is explained where the refusal is heard.
        if (!box->isHidden() && (isOn || !SSOLogin::shared().isRememberingRefused()))
            m_alerts.launch(inform(localized(isOn ? "login_autologin_alert" : "hybrid_autologin_checkoff")));
    });
    return box;
}

QWidget* BasicSettingsPage::storageSensePicker(Label* label)
{
    auto* const box =
        picker(localized("hybird_manage_file"), kStorageSenseDays, m_storage,
               &BasicSettingData::storageSenseTime, [this](int index) { chooseStorageSense(index); });
    label->setBuddy(box);
    // It shows while the stored period is none of the options.
    box->setPlaceholderText(
        localized("hybrid_storagesense_day_other", m_storage.get().basicSettings.storageSenseTime));
    return box;
}

QWidget* BasicSettingsPage::downloadManagerButton()
{
    ButtonStyle style = ButtonStyle::secondary();
    style.surface = {.border = Colors::borderColor, .radius = 8};
    style.padding = sides(12);
    return new Button(localized("hybird_manage_onlinefile_download_button"), style, [this] {
        m_viewModel.input.send(SettingInput::OpenDownloadManager{});
        m_app.sendBrannicScreenEventData(manageDownload);
    });
}

QWidget* BasicSettingsPage::languagePicker(Label* label)
{
    auto* const box =
        picker(localized("title_language_setting"), kLanguages, m_storage, &BasicSettingData::language,
               [this](int index) { m_alerts.launch(chooseLanguage(index)); });
    label->setBuddy(box);
    return box;
}

void BasicSettingsPage::setAutoRun(bool isOn)
{
    if (!m_autoRun.storeOrWarn(isOn))
        return;
    try {
        LoginItem::setRegistered(isOn);
        m_app.sendBrannicScreenEventData(autoLaunch);
    } catch (const Error&) {
        m_autoRun.store(!isOn);
    }
}

Task<> BasicSettingsPage::setDisableDuplicateLogin(bool isOn)
{
    if (!isOn) {
        m_disableDuplicateLogin.storeOrWarn(false);
    } else if (co_await confirm(localized("Hybrid_setting_multilogout"))
               && m_disableDuplicateLogin.storeOrWarn(true)) {
        m_viewModel.input.send(SettingInput::Kickout{.excludedClientKey = Device::clientKey()});
        m_app.sendBrannicScreenEventData(autoLogout);
    }
}

void BasicSettingsPage::setHideIcon(bool isOn)
{
    if (!m_hideIcon.storeOrWarn(isOn))
        return;
    Window::setShownInTaskBar(!isOn);
    if (isOn)
        activateWindow();
    m_app.sendBrannicScreenEventData(notifyUpdate);
}

void BasicSettingsPage::chooseStorageSense(int index)
{
    const auto& days = kStorageSenseDays.at(index);
    if (!saveOrWarn(m_storage,
                    [&](SettingsData& settings) { settings.basicSettings.storageSenseTime = days.value; }))
        return;
    if (days.value > 0)
        m_app.sendBrannicScreenEventData(changeOnline);
    m_app.sendBrannicScreenEventData(days.event);
}

Task<> BasicSettingsPage::chooseLanguage(int index)
{
    const auto& language = kLanguages.at(index);
    if (language.value == BasicSettingData::currentLanguage()
        || !co_await confirm(localized("language_change_reboot"))
        || !saveOrWarn(m_storage,
                       [&](SettingsData& settings) { settings.basicSettings.language = language.value; }))
        co_return;
    setAppLanguage(BasicSettingData::appLanguageCode(language.value));
    if (m_viewModel.noticeViewModel)
        m_viewModel.noticeViewModel->updateNoticeLanguage();
    m_app.restartApp(language.event);
}

} // namespace vantorel
