#include "Platform/web/WebEngine.h"
#include "Platform/web/engine/EngineView.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QWebEngineProfile>

namespace vantorel {
namespace {

/// The engine's start-up report describes the shared OpenGL context, and crashes when there is none. A filter
/// holds whatever logging rules the user has set.
void silenceContextReport()
{
    static QLoggingCategory::CategoryFilter earlier = nullptr;
    earlier = QLoggingCategory::installFilter([](QLoggingCategory* category) {
        if (earlier)
            earlier(category);
        if (qstrcmp(category->categoryName(), "qt.webenginecontext") == 0) {
            category->setEnabled(QtDebugMsg, false);
            category->setEnabled(QtInfoMsg, false);
        }
    });
}

class Engine : public WebEngine {
public:
    Engine() { silenceContextReport(); }

    WebView* makeView(const WebViewSetup& setup) override
    {
        if (!m_profile) {
            // A profile without a name keeps everything in memory.
            m_profile = std::make_unique<QWebEngineProfile>();
            // Routines run last to first, so this one comes before the engine's own shutdown.
            qAddPostRoutine([] { vantorelWebEngine()->dropData(); });
        }
        m_views.removeAll(nullptr);
        m_views << new EngineView(m_profile.get(), setup);
        return m_views.last();
    }

    void dropData() override
    {
        for (const QPointer<EngineView>& view : std::exchange(m_views, {})) {
            if (view)
                view->empty();
        }
        m_profile.reset();
    }

private:
    std::unique_ptr<QWebEngineProfile> m_profile;
    QList<QPointer<EngineView>> m_views;
};

} // namespace
} // namespace vantorel

vantorel::WebEngine* vantorelWebEngine()
{
    static vantorel::Engine engine;
    return &engine;
}
