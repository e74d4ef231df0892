#include "toolkit/Overlay.h"

#include "toolkit/Layout.h"

#include <QKeyEvent>
#include <QPainter>

namespace vantorel {
namespace {

constexpr int kShadowRadius = 20;
constexpr int kCardRadius = 24;

QList<QWidget*> tabStopsIn(const QWidget* card)
{
    QList<QWidget*> stops;
    for (QWidget* next = card->nextInFocusChain(); next != card; next = next->nextInFocusChain()) {
        if (card->isAncestorOf(next) && next->isVisibleTo(card) && next->isEnabled()
            && next->focusPolicy() & Qt::TabFocus)
            stops << next;
    }
    return stops;
}

} // namespace

Overlay::Overlay(QWidget* host, QWidget* card, Action onEscape)
    : QWidget(host)
    , m_card(card)
    , m_onEscape(std::move(onEscape))
    , m_earlierFocus(host->window()->focusWidget())
{
    setAttribute(Qt::WA_NoMousePropagation);
    // A click on the dimmed part must not hand the focus to something beneath it.
    setFocusPolicy(Qt::ClickFocus);
    setCursor(Qt::ArrowCursor);
    card->setParent(this);
    host->installEventFilter(this);
    place();
    card->show();
    show();
    raise();
    // The last control of a card is its main button.
    const QList<QWidget*> stops = tabStopsIn(card);
    (stops.isEmpty() ? this : stops.last())->setFocus();
}

void Overlay::dismiss()
{
    if (m_earlierFocus && isAncestorOf(window()->focusWidget()))
        m_earlierFocus->setFocus();
    hide();
    deleteLater();
}

void Overlay::place()
{
    setGeometry(parentWidget()->rect());
    const int cardWidth =
        std::clamp(m_card->sizeHint().width(), m_card->minimumWidth(), m_card->maximumWidth());
    const int cardHeight =
        m_card->hasHeightForWidth() ? m_card->heightForWidth(cardWidth) : m_card->sizeHint().height();
    m_card->resize(cardWidth, std::min(cardHeight, height()));
    m_card->move((width() - m_card->width()) / 2, (height() - m_card->height()) / 2);
    update();
}

bool Overlay::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::LayoutRequest: place(); break;
    // The window's own shortcuts, such as Escape to close it, rest while the card is up.
    case QEvent::ShortcutOverride: event->accept(); return true;
    default: break;
    }
    return QWidget::event(event);
}

void Overlay::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && m_onEscape)
        Action{m_onEscape}();
}

bool Overlay::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::Resize)
        place();
    return false;
}

bool Overlay::focusNextPrevChild(bool next)
{
    const QList<QWidget*> stops = tabStopsIn(m_card);
    if (!stops.isEmpty()) {
        const qsizetype current = stops.indexOf(window()->focusWidget());
        const qsizetype target = next ? current + 1 : std::max<qsizetype>(current, 0) - 1 + stops.size();
        window()->setAttribute(Qt::WA_KeyboardFocusChange);
        stops[target % stops.size()]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        m_card->update();
    }
    return true;
}

void Overlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Colors::withOpacity(Qt::black, 0.5F));
    // Faint layers, each smaller than the last, add up to a soft shadow.
    for (int spread = kShadowRadius; spread > 0; spread -= 2) {
        Surface{.fill = Colors::withOpacity(Qt::black, 0.02F), .radius = kCardRadius + spread}.draw(
            painter, m_card->geometry() + all(spread));
    }
}

} // namespace vantorel
