#include "Platform/web/engine/Page.h"

#include "Platform/web/engine/PageMessage.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QScopeGuard>
#include <QSslConfiguration>
#include <QWebEngineCertificateError>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

namespace vantorel {
namespace {

constexpr QLatin1StringView kDocumentMark("vantorel-document");

// Messages travel as console lines: unlike a web channel, that works in every frame and from the first script
// on.
constexpr auto kBridge = R"js((() => {
    const write = console.info.bind(console), stringify = JSON.stringify;
    const messageHandlers = {};
    for (const name of %3)
        messageHandlers[name] = { postMessage: body => write('%1' + stringify([name, body])) };
    window.webkit = { messageHandlers };
    if (window === window.top && location.protocol.startsWith('http'))
        write('%2');
})();)js";

bool isVouchedFor(const QWebEngineCertificateError& error, const QString& extraCa)
{
    if (extraCa.isEmpty() || error.type() != QWebEngineCertificateError::CertificateAuthorityInvalid)
        return false;
    QFile file(extraCa);
    if (!file.open(QIODevice::ReadOnly))
        return false;

    // `verify` knows no other authorities than those of the default configuration.
    const QSslConfiguration usual = QSslConfiguration::defaultConfiguration();
    const auto restore = qScopeGuard([&] { QSslConfiguration::setDefaultConfiguration(usual); });
    QSslConfiguration extended = usual;
    extended.addCaCertificates(QSslCertificate::fromDevice(&file));
    QSslConfiguration::setDefaultConfiguration(extended);
    return QSslCertificate::verify(error.certificateChain(), error.url().host()).isEmpty();
}

WebFailure failureOf(const QWebEngineLoadingInfo& load)
{
    switch (load.errorDomain()) {
    case QWebEngineLoadingInfo::ConnectionErrorDomain:
    case QWebEngineLoadingInfo::DnsErrorDomain: return WebFailure::unreachable;
    case QWebEngineLoadingInfo::CertificateErrorDomain: return WebFailure::untrusted;
    default: return WebFailure::other;
    }
}

} // namespace

Page::Page(QWebEngineProfile* profile, WebViewSetup setup)
    : QWebEnginePage(profile)
    , m_setup(std::move(setup))
{
    settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, true);
    settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    settings()->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);

    const QString names = QJsonDocument(QJsonArray::fromStringList(m_setup.messageHandlerNames)).toJson();
    addScript({QString(kBridge).arg(kMessageMark, kDocumentMark, names),
               UserScript::InjectionTime::documentStart, false});
    for (const UserScript& script : std::as_const(m_setup.scripts))
        addScript(script);

    connect(this, &QWebEnginePage::loadingChanged, this, &Page::report);
    connect(this, &QWebEnginePage::renderProcessTerminated, this,
            [this](RenderProcessTerminationStatus status) {
                if (status != NormalTerminationStatus)
                    m_setup.handlers.onLoadFailed(WebFailure::other, "the page's process has ended");
            });
    connect(this, &QWebEnginePage::certificateError, this, [this](QWebEngineCertificateError error) {
        isVouchedFor(error, m_setup.extraCa) ? error.acceptCertificate() : error.rejectCertificate();
    });
    connect(this, &QWebEnginePage::newWindowRequested, this,
            [this](const QWebEngineNewWindowRequest& request) {
                const QUrl url = request.requestedUrl();
                m_setup.handlers.onNewWindow(url.scheme() == "about" ? QUrl() : url);
            });
}

bool Page::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame)
{
    // "about" is how an inline frame starts out.
    return isWebAddress(url) || (!isMainFrame && url.scheme() == "about");
}

void Page::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int,
                                    const QString&)
{
    // Whatever else a page writes is dropped: it may hold what must not reach the log.
    if (message == kDocumentMark) {
        m_setup.handlers.onDocument();
    } else if (const auto received = readPageMessage(message, m_setup.messageHandlerNames)) {
        m_setup.handlers.onMessage(received->name, received->body);
    }
}

void Page::addScript(const UserScript& script)
{
    const bool isEarly = script.injectionTime == UserScript::InjectionTime::documentStart;
    QWebEngineScript injected;
    injected.setSourceCode(script.source);
    injected.setInjectionPoint(isEarly ? QWebEngineScript::DocumentCreation
                                       : QWebEngineScript::DocumentReady);
    injected.setRunsOnSubFrames(!script.isForMainFrameOnly);
    injected.setWorldId(QWebEngineScript::MainWorld);
    scripts().insert(injected);
}

void Page::report(const QWebEngineLoadingInfo& load) const
{
    constexpr int aborted = -3;
    // An answer with an error status is a page like any other: the server says there what went wrong.
    const bool isAnswered = load.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain;
    if (load.status() == QWebEngineLoadingInfo::LoadStartedStatus)
        m_setup.handlers.onLoadStarted();
    else if (load.status() == QWebEngineLoadingInfo::LoadFailedStatus && load.errorCode() != aborted
             && !isAnswered)
        m_setup.handlers.onLoadFailed(failureOf(load),
                                      QString("%1 (%2)").arg(load.errorString()).arg(load.errorCode()));
    else
        m_setup.handlers.onLoadEnded();
}

} // namespace vantorel
