#pragma once

#include "toolkit/Clickable.h"
#include "toolkit/Text.h"

#include <QPixmap>

#include <optional>

namespace vantorel {

/// Senses the pointer for whatever is laid out in it. The first press of a series taps, the second
/// double-taps, and any further one is nothing. The keyboard taps, or double-taps if only that is set.
class HoverableView : public Clickable {
    Q_OBJECT
public:
    struct Handlers {
        std::function<void(bool)> onHover;
        Action onTap;
        Action onDoubleTap;
    };

    /// `name` is the accessible name; `helpText` a plain tooltip.
    HoverableView(const QString& name, Handlers handlers, QLayout* content = nullptr,
                  const QString& helpText = {});

protected:
    void paint(QPainter&) override {}

    bool event(QEvent* event) override;
    void tap() override;
    void press(int clickCount) override;
    void doubleTap();

private:
    Handlers m_handlers;
};

/// An icon, at its own size, on a rounded square that lights up; 32 x 32 unless it is given a size.
class HoverableImageButton : public HoverableView {
    Q_OBJECT
public:
    HoverableImageButton(const QString& name, const QString& image, int radius, Action onTapGesture);

    QSize sizeHint() const override { return {32, 32}; }

protected:
    void paint(QPainter& painter) override;

private:
    QString m_image;
    int m_radius;
};

/// An icon over a caption of at most two lines. Without a title, the image alone fills it.
class VHoverButton : public HoverableView {
    Q_OBJECT
public:
    VHoverButton(const QString& title, const QString& image, Action onTapGesture);

    QSize sizeHint() const override { return {86, 75}; }

protected:
    void paint(QPainter& painter) override;

private:
    QString m_image;
};

/// A round picture, 40 x 40 unless it is given a size. While hovered it shows `imageHover`, or if that is
/// empty `image` at `opacity`.
class HoveringCircleImageView : public HoverableView {
    Q_OBJECT
public:
    HoveringCircleImageView(const QString& name, const QString& image, const QString& imageHover,
                            double opacity, Action onTapGesture);

    /// Takes the place of both images, cropped to the circle. A null picture brings them back.
    void setPicture(const QPixmap& picture);
    const QPixmap& picture() const { return m_picture; }

    QSize sizeHint() const override { return {40, 40}; }

protected:
    void paint(QPainter& painter) override;

private:
    QString m_image;
    QString m_imageHover;
    double m_opacity;
    QPixmap m_picture;
};

/// One line of text that changes while hovered, with the whole of `defaultText` as its tooltip.
class HoveringText : public HoverableView {
    Q_OBJECT
public:
    HoveringText(const AttributedString& defaultText, const std::optional<AttributedString>& hoveringText,
                 Handlers handlers);

    void setTexts(const AttributedString& defaultText,
                  const std::optional<AttributedString>& hoveringText = {});

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paint(QPainter& painter) override;

private:
    AttributedString m_defaultText;
    AttributedString m_hoveringText;
};

} // namespace vantorel
