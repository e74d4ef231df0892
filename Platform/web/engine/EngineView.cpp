#include "Platform/web/engine/EngineView.h"

#include <QVBoxLayout>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>

namespace vantorel {
namespace {

void store(QWebEngineCookieStore& cookies, QNetworkCookie cookie)
{
    // For the engine any domain includes its subdomains; a cookie for one host must name none.
    QUrl origin("https://");
    const bool isForOneHost = !cookie.domain().startsWith('.');
    origin.setHost(isForOneHost ? cookie.domain() : cookie.domain().sliced(1));
    if (isForOneHost)
        cookie.setDomain({});
    cookies.setCookie(cookie, origin);
}

} // namespace

EngineView::EngineView(QWebEngineProfile* profile, const WebViewSetup& setup)
    : m_page(std::make_unique<Page>(profile, setup))
    , m_view(std::make_unique<QWebEngineView>(m_page.get()))
    , m_onLoadEnded(setup.handlers.onLoadEnded)
{
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(m_view.get());

    // The engine confirms each cookie that it takes, but is silent about one that it refuses.
    m_cookieDeadline.setSingleShot(true);
    m_cookieDeadline.setInterval(std::chrono::seconds(3));
    m_cookieDeadline.callOnTimeout(this, &EngineView::loadPending);
    connect(profile->cookieStore(), &QWebEngineCookieStore::cookieAdded, this,
            [this](const QNetworkCookie& cookie) {
                if (m_pendingCookies.removeOne(cookie.name()) && m_pendingCookies.isEmpty())
                    loadPending();
            });
}

void EngineView::load(const QUrl& url, const QList<QNetworkCookie>& cookies)
{
    if (!m_page)
        return;
    m_pendingUrl = url;
    for (const QNetworkCookie& cookie : cookies) {
        m_pendingCookies << cookie.name();
        store(*m_page->profile()->cookieStore(), cookie);
    }
    if (m_pendingCookies.isEmpty())
        loadPending();
    else
        m_cookieDeadline.start();
}

void EngineView::loadPending()
{
    m_cookieDeadline.stop();
    m_pendingCookies.clear();
    if (m_page && isWebAddress(m_pendingUrl))
        m_page->load(std::exchange(m_pendingUrl, {}));
}

void EngineView::stop()
{
    m_pendingUrl.clear();
    if (m_page)
        m_page->triggerAction(QWebEnginePage::Stop);
}

void EngineView::evaluate(const QString& script)
{
    if (m_page)
        m_page->runJavaScript(script);
}

void EngineView::empty()
{
    if (!m_page)
        return;
    m_view.reset();
    m_page.reset();
    m_onLoadEnded();
}

} // namespace vantorel
