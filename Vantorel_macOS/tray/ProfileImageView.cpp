#include "tray/ProfileImageView.h"

#include "Common/Deployment.h"
#include "Platform/http/HttpSession.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

namespace vantorel {
namespace {

constexpr QSize kSize(40, 40);
constexpr double kPlaceholderOpacity = 0.7;
/// Sharp at every screen scale, without keeping a whole photograph in memory.
constexpr QSize kKeptSize = kSize * 4;

QImage thumbnail(QByteArray data)
{
    QBuffer buffer(&data);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull())
        return {};
    const int side = std::min(image.width(), image.height());
    return image.copy((image.width() - side) / 2, (image.height() - side) / 2, side, side)
        .scaled(kKeptSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

ProfileImageView::ProfileImageView(const QString& name, Action onTap)
    : HoveringCircleImageView(name, "icon-80-profile", "icon-80-profile-hover", kPlaceholderOpacity,
                              std::move(onTap))
{
    setFixedSize(kSize);
}

void ProfileImageView::paint(QPainter& painter)
{
    // The placeholder stands back from where a picture would be, hovered or not.
    if (picture().isNull())
        painter.setOpacity(kPlaceholderOpacity);
    HoveringCircleImageView::paint(painter);
}

void ProfileImageView::setImageURL(const QString& imageURL)
{
    const QUrl url(imageURL, QUrl::StrictMode);
    if (url == m_imageURL)
        return;
    // The old picture, or one still on its way, may be another user's.
    m_load.cancelAll();
    setPicture({});
    m_imageURL = url;
    loadIfNeeded();
}

void ProfileImageView::loadIfNeeded()
{
    if (isVisible() && m_imageURL.isValid() && picture().isNull() && m_load.isIdle())
        m_load.launch(load());
}

Task<> ProfileImageView::load()
{
    try {
        const HttpSession session{.extraCa = Deployment::current().extraCa};
        const HttpResponse response = co_await session.send({.url = m_imageURL});
        setPicture(
            QPixmap::fromImage(co_await inBackground([data = response.data] { return thumbnail(data); })));
    } catch (const HttpError&) {
        // The placeholder stays, and the next appearance tries again.
        co_return;
    }
}

} // namespace vantorel
