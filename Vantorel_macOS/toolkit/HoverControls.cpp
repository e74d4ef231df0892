#include "toolkit/HoverControls.h"

#include "toolkit/Images.h"
#include "toolkit/Layout.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyle>

namespace vantorel {
namespace {

constexpr int kIconSide = 20;

QRect centred(QSize size, const QRect& area)
{
    return QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, area);
}

} // namespace

HoverableView::HoverableView(const QString& name, Handlers handlers, QLayout* content,
                             const QString& helpText)
    : Clickable(name, handlers.onTap ? handlers.onTap : handlers.onDoubleTap)
    , m_handlers(std::move(handlers))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setToolTip(plainToolTip(helpText));
    if (content)
        setLayout(content);
    if (!m_handlers.onTap && !m_handlers.onDoubleTap)
        setFocusPolicy(Qt::NoFocus);
}

bool HoverableView::event(QEvent* event)
{
    const bool isEnter = event->type() == QEvent::Enter;
    if ((isEnter || event->type() == QEvent::Leave) && m_handlers.onHover)
        m_handlers.onHover(isEnter && isEnabled());
    return Clickable::event(event);
}

void HoverableView::tap()
{
    // A copy, because the handler may delete this view.
    if (const Action onTap = m_handlers.onTap)
        onTap();
}

void HoverableView::press(int clickCount)
{
    if (clickCount == 1)
        tap();
    else if (clickCount == 2)
        doubleTap();
}

void HoverableView::doubleTap()
{
    if (const Action onDoubleTap = m_handlers.onDoubleTap)
        onDoubleTap();
}

HoverableImageButton::HoverableImageButton(const QString& name, const QString& image, int radius,
                                           Action onTapGesture)
    : HoverableView(name, {.onTap = std::move(onTapGesture)})
    , m_image(image)
    , m_radius(radius)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusRadius(radius);
}

void HoverableImageButton::paint(QPainter& painter)
{
    const QColor fill = Colors::withOpacity(Colors::hoverGray900, isHovering() ? 1.0F : 0.05F);
    Surface{.fill = fill, .radius = m_radius}.draw(painter, rect());
    drawImage(painter, centred(imageSize(m_image), rect()), m_image);
}

VHoverButton::VHoverButton(const QString& title, const QString& image, Action onTapGesture)
    : HoverableView(title, {.onTap = std::move(onTapGesture)})
    , m_image(image)
{
    setFocusRadius(8);
}

void VHoverButton::paint(QPainter& painter)
{
    if (text().isEmpty()) {
        drawImage(painter, rect(), m_image);
        return;
    }
    const QColor fill = isHovering() ? Colors::hoverGray900 : Colors::bottomBarBgColor;
    Surface{.fill = fill, .radius = 8}.draw(painter, rect());

    const TextStyle style{Fonts::minFont(), Colors::primaryGray800};
    const TextFlow flow{.maxLines = 2, .alignment = Qt::AlignHCenter, .lineSpacing = -2};
    const TextBlock caption({text(), style}, flow, width() - 4);
    const int iconRoom = m_image.isEmpty() ? 0 : kIconSide + 6;
    // Centred as if the caption had one line, so that the icons of a row of buttons stay level.
    const int top = (height() - iconRoom - TextBlock({QString(), style}, flow).size().height()) / 2;
    drawImage(painter, {(width() - kIconSide) / 2, top, kIconSide, kIconSide}, m_image,
              Colors::primaryGray800);
    caption.draw(painter, rect().adjusted(0, top + iconRoom, 0, 0));
}

HoveringCircleImageView::HoveringCircleImageView(const QString& name, const QString& image,
                                                 const QString& imageHover, double opacity,
                                                 Action onTapGesture)
    : HoverableView(name, {.onTap = std::move(onTapGesture)})
    , m_image(image)
    , m_imageHover(imageHover)
    , m_opacity(opacity)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusRadius(QWIDGETSIZE_MAX);
}

void HoveringCircleImageView::setPicture(const QPixmap& picture)
{
    m_picture = picture;
    update();
}

void HoveringCircleImageView::paint(QPainter& painter)
{
    if (m_picture.isNull()) {
        const bool swaps = isHovering() && !m_imageHover.isEmpty();
        if (isHovering() && !swaps)
            painter.setOpacity(m_opacity);
        drawImage(painter, rect(), swaps ? m_imageHover : m_image);
        return;
    }
    // A textured brush, because the edge of a clip is not antialiased.
    const qreal scale = painter.device()->devicePixelRatio();
    const QRect pixels({}, size() * scale);
    QPixmap scaled =
        m_picture.scaled(pixels.size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(1);
    QBrush brush(scaled.copy(centred(pixels.size(), scaled.rect())));
    brush.setTransform(QTransform::fromScale(1 / scale, 1 / scale));
    QPainterPath circle;
    circle.addEllipse(rect());
    painter.fillPath(circle, brush);
}

HoveringText::HoveringText(const AttributedString& defaultText,
                           const std::optional<AttributedString>& hoveringText, Handlers handlers)
    : HoverableView({}, std::move(handlers))
{
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setTexts(defaultText, hoveringText);
}

void HoveringText::setTexts(const AttributedString& defaultText,
                            const std::optional<AttributedString>& hoveringText)
{
    m_defaultText = defaultText;
    m_hoveringText = hoveringText.value_or(defaultText);
    setText(defaultText.text());
    setToolTip(plainToolTip(defaultText.text()));
    updateGeometry();
    update();
}

QSize HoveringText::sizeHint() const
{
    // Room for the wider of the two, so that nothing moves when the pointer comes.
    return TextBlock(m_defaultText, {}).size().expandedTo(TextBlock(m_hoveringText, {}).size());
}

QSize HoveringText::minimumSizeHint() const
{
    return {0, sizeHint().height()};
}

void HoveringText::paint(QPainter& painter)
{
    TextBlock(isHovering() ? m_hoveringText : m_defaultText, {}, width()).draw(painter, rect());
}

} // namespace vantorel
