#include "settings/SettingsTabItem.h"

#include "Platform/desktop/Accessibility.h"
#include "toolkit/Images.h"
#include "toolkit/Layout.h"
#include "toolkit/Text.h"

namespace vantorel {

SettingsTabItem::SettingsTabItem(const QString& title, Action onClick, QString icon)
    : Clickable(title, std::move(onClick))
    , m_icon(std::move(icon))
{
    setCheckable(true);
    // The FAQ entry, the one with an icon, is a little narrower than the categories above it.
    setFixedSize(m_icon.isEmpty() ? 180 : 170, 44);
    accessibility::setRole(this, QAccessible::PageTab);
}

void SettingsTabItem::paint(QPainter& painter)
{
    if (isChecked() || isHovering())
        Surface{.fill = Colors::buttonHoverBgColor, .radius = 4}.draw(painter, rect());

    QRect content = rect().marginsRemoved(sides(16));
    if (!m_icon.isEmpty()) {
        const QRect image(content.left(), (height() - 16) / 2, 16, 16);
        drawImage(painter, image, isChecked() ? m_icon + "-fill" : m_icon);
        content.setLeft(image.left() + image.width() + 6);
    }
    drawText(painter, content, text(), isChecked() ? TextStyle::MenuTileSelected() : TextStyle::MenuTile());
}

} // namespace vantorel
