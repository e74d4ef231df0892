#include "tray/BannerViewModel.h"

#include "Common/Device.h"
#include "Logger/Logger.h"
#include "Networker/Networker.h"
#include "Platform/web/WebView.h"
#include "QXLogin/SSOLogin.h"

namespace vantorel {
namespace {

constexpr QLatin1StringView kSlimSection("S_BR");
constexpr QLatin1StringView kTraySlot("PDE");
constexpr Duration kScrollDelay = 100ms;

QList<Banner> trayBanners(const QList<BannerSection>& sections)
{
    const auto section = std::ranges::find(sections, QString(kSlimSection), &BannerSection::type);
    QList<Banner> banners = section == sections.end() ? QList<Banner>() : section->banners;
    banners.removeIf([](const Banner& banner) { return banner.slotId != kTraySlot; });
    return banners;
}

/// The service has banners in three languages only.
QString bannerLanguage()
{
    const QString language = Device::currentLanguage();
    return language == "ko_KR" || language == "ja_JP" ? language : "en_US";
}

} // namespace

void BannerViewModel::fetchBanner(const LoginInfo& loginInfo)
{
    if (loginInfo.user.userID.isEmpty()) {
        Logger::error(LogCategory::webPage, "Cannot fetch banner: userID is empty");
        return;
    }
    m_storage.emplace(Defaults::standard(), loginInfo.user.userID, loginInfo);
    m_fetch.cancelAll();
    m_fetch.launch(fetchBannerSections());
}

Task<> BannerViewModel::fetchBannerSections()
{
    try {
        m_banners = trayBanners(co_await Networker::shared().getBanner());
    } catch (const Error& error) {
        Logger::error(LogCategory::webPage, "Error fetching banners: " + describe(error));
        m_banners.clear();
    }
    // Closed first, so that a page left from the last fetch gives way to the new one.
    closeBanner(false);
    hasSlimBanner.set(bannerURL().has_value());
}

void BannerViewModel::reset()
{
    m_fetch.cancelAll();
    m_navigationViewModel.cancelTransfers();
    m_storage.reset();
    m_banners.clear();
    closeBanner(false);
}

std::optional<QUrl> BannerViewModel::bannerURL() const
{
    const auto closedRevision = m_storage ? m_storage->get().loginInfo.bannerRevision : std::nullopt;
    const auto banner =
        std::ranges::find_if(m_banners, [&](const Banner& each) { return each.revision != closedRevision; });
    if (banner == m_banners.end())
        return std::nullopt;

    QUrl url(banner->url, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    url.setQuery("language=" + bannerLanguage());
    return url;
}

void BannerViewModel::closeBanner(bool persist)
{
    if (persist && m_storage && !m_banners.isEmpty()) {
        const std::optional<QString> revision = m_banners.first().revision;
        if (revision && !m_storage->set(m_storage->get().replacingLoginInfoField(*revision)))
            Logger::error(LogCategory::webPage, "Could not store the revision of the closed banner");
    }
    m_scrollDebouncer.cancel();
    hasSlimBanner.set(false);
    shouldUseMaxHeight.set(false);
}

void BannerViewModel::updateScrollIndicator(bool hasScroll)
{
    m_scrollDebouncer.debounce(kScrollDelay, [this, hasScroll] { shouldUseMaxHeight.set(hasScroll); });
}

void BannerViewModel::handleBannerNavigation(const QUrl& link)
{
    const std::optional<LoginInfo>& login = SSOLogin::shared().loginInfo.get();
    const QUrl target = link.isEmpty() ? bannerURL().value_or(QUrl()) : link;
    if (!m_storage || !login)
        Logger::error(LogCategory::webPage, "No login info available for banner navigation");
    else if (!isWebAddress(target)) // whatever else a page names is no page of the service to sign in to
        Logger::error(LogCategory::webPage, "No navigation URL found for banner");
    else
        m_navigationViewModel.openWithTransferCode(target, *login);
}

} // namespace vantorel
