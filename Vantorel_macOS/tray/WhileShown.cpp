#include "tray/WhileShown.h"

#include <QEvent>

namespace vantorel {
namespace {

class Refresher : public QObject {
public:
    Refresher(QWidget* view, const Subject<>& changes, std::function<void()> refresh)
        : QObject(view)
        , m_changes(changes)
        , m_refresh(std::move(refresh))
    {
        view->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            m_subscription = m_changes.subscribe(m_refresh);
            m_refresh();
        } else if (event->type() == QEvent::Hide) {
            m_subscription = {};
        }
        return false;
    }

private:
    const Subject<>& m_changes;
    std::function<void()> m_refresh;
    Subscription m_subscription;
};

} // namespace

void refreshWhileShown(QWidget* view, const Subject<>& changes, std::function<void()> refresh)
{
    new Refresher(view, changes, std::move(refresh));
}

} // namespace vantorel
