#include "toolkit/Progress.h"

#include "toolkit/Images.h"
#include "toolkit/Layout.h"

#include <QPainter>

namespace vantorel {

AnimatedView::AnimatedView(int side, Duration interval)
    : m_interval(interval)
{
    setFixedSize(side, side);
}

void AnimatedView::showEvent(QShowEvent*)
{
    scheduleFrame();
}

void AnimatedView::scheduleFrame()
{
    // In step with the clock, so that all views of a kind move together.
    m_timer.start(m_interval - Scheduler::shared().now() % m_interval, [this] {
        update();
        scheduleFrame();
    });
}

void AnimatedView::hideEvent(QHideEvent*)
{
    m_timer.stop();
}

CircularProgressView::CircularProgressView(const QString& image, int side, int rotatationDegree)
    : AnimatedView(side, 1s)
    , m_image(image)
    , m_rotatationDegree(rotatationDegree)
{}

void CircularProgressView::setImage(const QString& image)
{
    m_image = image;
    update();
}

void CircularProgressView::draw(QPainter& painter, const QRect& rect, const QString& image,
                                int rotatationDegree)
{
    const QPointF centre = QRectF(rect).center();
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(centre);
    painter.rotate(Scheduler::shared().now() / 1s * rotatationDegree % 360);
    painter.translate(-centre);
    drawImage(painter, rect, image);
    painter.restore();
}

void CircularProgressView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    draw(painter, rect(), m_image, m_rotatationDegree);
}

Spinner::Spinner(int side)
    : AnimatedView(side, 40ms)
{}

void Spinner::paintEvent(QPaintEvent*)
{
    constexpr int fullCircle = 360 * 16;
    const qreal stroke = std::max(2.0, width() / 10.0);
    const QRectF ring = QRectF(rect()) - QMarginsF(stroke, stroke, stroke, stroke) / 2;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Colors::primaryGray120, stroke));
    painter.drawEllipse(ring);
    painter.setPen(QPen(Colors::primaryBlue700, stroke, Qt::SolidLine, Qt::RoundCap));
    painter.drawArc(ring, -fullCircle * (Scheduler::shared().now() % 1s) / 1s, fullCircle / 4);
}

ProgressBar::ProgressBar(const QString& name)
{
    setAccessibleName(name);
    setTextVisible(false);
    setFixedHeight(6);
    setValue(0);
}

void ProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int radius = height() / 2;
    Surface{.fill = Colors::primaryGray110, .radius = radius}.draw(painter, rect());
    if (value() <= minimum())
        return;
    const qreal done = qreal(value() - minimum()) / (maximum() - minimum());
    const QRectF bar(0, 0, std::max<qreal>(done * width(), height()), height());
    Surface{.fill = Colors::primaryBlue700, .radius = radius}.draw(painter, bar);
}

} // namespace vantorel
