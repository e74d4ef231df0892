#include "toolkit/Overlay.h"

#include "toolkit/Layout.h"

#include <QGraphicsEffect>
#include <QKeyEvent>
#include <QPainter>

#include <cmath>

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

/// Runs `presence`, which is 0 for an overlay that is gone and 1 for one that is fully there, and redraws
/// `widget` on the way.
void transition(QVariantAnimation& presence, qreal from, qreal to, QWidget* widget)
{
    presence.setDuration(200);
    presence.setEasingCurve(QEasingCurve::OutCubic);
    presence.setKeyValues({{0, from}, {1, to}});
    QObject::connect(&presence, &QVariantAnimation::valueChanged, widget, [widget] { widget->update(); });
    presence.start();
}

/// Makes what is drawn next fainter and smaller, around the card's centre.
void recede(QPainter& painter, const QRectF& card, qreal presence)
{
    const qreal scale = std::lerp(0.85, 1.0, presence);
    painter.setOpacity(presence);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(card.center());
    painter.scale(scale, scale);
    painter.translate(-card.center());
}

/// Leaves the painter ready for the card.
void drawBackdrop(QPainter& painter, const QRect& area, const QRect& card, qreal presence)
{
    painter.fillRect(area, Colors::withOpacity(Qt::black, 0.5F * float(presence)));
    recede(painter, card, presence);
    // Faint layers, each smaller than the last, add up to a soft shadow.
    for (int spread = kShadowRadius; spread > 0; spread -= 2) {
        Surface{.fill = Colors::withOpacity(Qt::black, 0.02F), .radius = kCardRadius + spread}.draw(
            painter, card + all(spread));
    }
}

/// Only the card's picture grows: its controls are in their places, and work, from the start.
class Entrance : public QGraphicsEffect {
public:
    explicit Entrance(const QVariantAnimation& presence)
        : m_presence(presence)
    {}

protected:
    void draw(QPainter* painter) override
    {
        const QPixmap card = sourcePixmap(Qt::LogicalCoordinates, nullptr, NoPad);
        painter->save();
        recede(*painter, sourceBoundingRect(), m_presence.currentValue().toReal());
        painter->drawPixmap(0, 0, card);
        painter->restore();
    }

private:
    const QVariantAnimation& m_presence;
};

/// The picture of a dismissed overlay. It fades away and then deletes itself.
class Afterimage : public QWidget {
public:
    Afterimage(QWidget* host, QWidget* card, qreal presence)
        : QWidget(host)
        , m_cardRect(card->geometry())
        , m_card(card->size() * card->devicePixelRatio())
    {
        m_card.setDevicePixelRatio(card->devicePixelRatio());
        m_card.fill(Qt::transparent);
        card->render(&m_card, {}, {}, DrawChildren);

        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(host->rect());
        connect(&m_presence, &QAbstractAnimation::finished, this, &QObject::deleteLater);
        transition(m_presence, presence, 0, this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        drawBackdrop(painter, rect(), m_cardRect, m_presence.currentValue().toReal());
        painter.drawPixmap(m_cardRect.topLeft(), m_card);
    }

private:
    QRect m_cardRect;
    QPixmap m_card;
    QVariantAnimation m_presence;
};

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
    card->setGraphicsEffect(new Entrance(m_presence));
    connect(&m_presence, &QAbstractAnimation::finished, card, [card] { card->setGraphicsEffect(nullptr); });
    transition(m_presence, 0, 1, this);
    card->show();
    show();
    raise();
    // The last control of a card is its main button.
    const QList<QWidget*> stops = tabStopsIn(card);
    if (!stops.isEmpty())
        window()->setAttribute(Qt::WA_KeyboardFocusChange); // The ring shows where Enter will go.
    (stops.isEmpty() ? this : stops.last())->setFocus();
}

void Overlay::dismiss()
{
    if (m_earlierFocus && isAncestorOf(window()->focusWidget()))
        m_earlierFocus->setFocus();
    if (isVisible()) {
        m_card->setGraphicsEffect(nullptr);
        (new Afterimage(parentWidget(), m_card, m_presence.currentValue().toReal()))->show();
    }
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
    drawBackdrop(painter, rect(), m_card->geometry(), m_presence.currentValue().toReal());
}

} // namespace vantorel
