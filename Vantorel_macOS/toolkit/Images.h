#pragma once

#include <QIcon>
#include <QWidget>

#include <optional>

namespace vantorel {

// An image is the resource ":/images/<name>.svg". An unknown name shows nothing.

bool hasImage(const QString& name);

/// For the desktop: the status item, menus, windows. Null for an unknown name.
QIcon namedIcon(const QString& name);

/// The size that the image was drawn for.
QSize imageSize(const QString& name);

/// Fills `rect`, sharply at the painter's scale. With a `tint` only the image's shape is kept. Cached.
void drawImage(QPainter& painter, const QRect& rect, const QString& name, std::optional<QColor> tint = {});

/// A named image in a fixed square, or at its own size.
class ImageView : public QWidget {
    Q_OBJECT
public:
    explicit ImageView(const QString& name, std::optional<int> side = {});

    const QString& image() const { return m_name; }
    void setImage(const QString& name);
    void setTint(std::optional<QColor> tint);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_name;
    std::optional<QColor> m_tint;
};

} // namespace vantorel
