#include "toolkit/Images.h"

#include "toolkit/Colors.h"

#include <QFile>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

namespace vantorel {
namespace {

QString pathOf(const QString& name)
{
    return ":/images/" + name + ".svg";
}

QPixmap rendered(const QString& name, QSize pixels, std::optional<QColor> tint)
{
    QPixmap pixmap(pixels);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QSvgRenderer(pathOf(name)).render(&painter);
    if (tint) {
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(pixmap.rect(), *tint);
    }
    return pixmap;
}

} // namespace

bool hasImage(const QString& name)
{
    return QFile::exists(pathOf(name));
}

QIcon namedIcon(const QString& name)
{
    return hasImage(name) ? QIcon(pathOf(name)) : QIcon();
}

QSize imageSize(const QString& name)
{
    static QHash<QString, QSize> sizes;
    if (!sizes.contains(name))
        sizes[name] = hasImage(name) ? QSvgRenderer(pathOf(name)).defaultSize() : QSize(0, 0);
    return sizes[name];
}

void drawImage(QPainter& painter, const QRect& rect, const QString& name, std::optional<QColor> tint)
{
    const QSize pixels = rect.size() * painter.device()->devicePixelRatio();
    const QString key =
        QString("image %1x%2 %3 ").arg(pixels.width()).arg(pixels.height()).arg(tint ? tint->rgba() : 0)
        + name;
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        if (pixels.isEmpty() || !hasImage(name))
            return;
        pixmap = rendered(name, pixels, tint);
        QPixmapCache::insert(key, pixmap);
    }
    painter.drawPixmap(rect, pixmap);
}

ImageView::ImageView(const QString& name, std::optional<int> side)
    : m_name(name)
{
    setFixedSize(side ? QSize(*side, *side) : imageSize(name));
}

void ImageView::setImage(const QString& name)
{
    m_name = name;
    update();
}

void ImageView::setTint(std::optional<QColor> tint)
{
    m_tint = tint;
    update();
}

void ImageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!isEnabled())
        painter.setOpacity(Colors::disabledOpacity);
    drawImage(painter, rect(), m_name, m_tint);
}

} // namespace vantorel
