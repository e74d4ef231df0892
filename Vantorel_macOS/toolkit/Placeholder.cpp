#include "toolkit/Placeholder.h"

#include "Platform/desktop/Accessibility.h"
#include "support/LayoutMetrics.h"
#include "toolkit/Label.h"
#include "toolkit/Layout.h"

#include <QEvent>
#include <QWindow>

namespace vantorel {
namespace {

/// A placeholder comes into view in answer to what the user did, as when a list could not be fetched. In a
/// window that is opening, the screen reader reads it with the rest.
class Teller : public QObject {
public:
    Teller(QWidget* view, QString text)
        : QObject(view)
        , m_view(view)
        , m_text(std::move(text))
    {
        view->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        const QWindow* window = m_view->window()->windowHandle();
        if (event->type() == QEvent::Show && window && window->isVisible())
            accessibility::announce(m_view, m_text);
        return false;
    }

private:
    QWidget* m_view;
    QString m_text;
};

} // namespace

QWidget* placeholder(QWidget* above, const QString& text, QWidget* below)
{
    using namespace LayoutMetrics;
    QWidget* view = group(column({.spacing = Spacing::medium, .margins = all(Inset::huge)},
                                 {
                                     stretch(),
                                     aligned(above, Qt::AlignHCenter),
                                     paragraph(text, {.color = Colors::greyTextColor}, Qt::AlignCenter),
                                     aligned(below, Qt::AlignHCenter),
                                     stretch(),
                                 }));
    new Teller(view, text);
    return view;
}

} // namespace vantorel
