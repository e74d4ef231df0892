#include "tray/PopoverMenuView.h"

#include "Common/Localization.h"
#include "Platform/desktop/Accessibility.h"
#include "toolkit/Clickable.h"
#include "toolkit/Images.h"
#include "toolkit/Text.h"

#include <QPainter>

namespace vantorel {

class CustomMenuButton : public Clickable {
public:
    CustomMenuButton()
    {
        setFixedHeight(32);
        accessibility::setRole(this, QAccessible::MenuItem);
    }

    PopoverAction action() const { return m_entry.action; }

    void setEntry(const PopoverMenuEntry& entry)
    {
        m_entry = entry;
        setText(entry.text);
        setEnabled(entry.isEnabled);
        update();
    }

protected:
    void paint(QPainter& painter) override
    {
        if (isHovering())
            painter.fillRect(rect(), Colors::listHoverBackgroundColor);
        if (m_entry.isDimmed)
            painter.setOpacity(0.4);
        drawImage(painter, {16, 8, 16, 16}, m_entry.icon);
        drawText(painter, rect().adjusted(44, 0, -8, 0), m_entry.text, {.color = Colors::primaryGray800});
    }

private:
    PopoverMenuEntry m_entry{};
};

PopoverMenuView::PopoverMenuView(PopoverMenuViewModel& viewModel, std::function<void()> dismiss)
    : Panel({.fill = Colors::primaryWhite}, column({.margins = sides(0, 8)}, {}))
    , m_viewModel(viewModel)
    , m_dismiss(std::move(dismiss))
{
    setFixedWidth(menuWidth);
    accessibility::setRole(this, QAccessible::PopupMenu);
    setAccessibleName(localized("tray_more"));
    viewModel.entries().observe(this, [this](const auto& entries) { showEntries(entries); });
}

void PopoverMenuView::addLine()
{
    const Line line{group(column({.margins = sides(0, 8)}, {separator()})), new CustomMenuButton};
    connect(line.button, &QAbstractButton::clicked, this, [this, button = line.button] {
        const PopoverAction action = button->action();
        m_dismiss();
        m_viewModel.handle(action);
    });
    layout()->addWidget(line.divider);
    layout()->addWidget(line.button);
    m_lines.append(line);
}

void PopoverMenuView::showEntries(const QList<PopoverMenuEntry>& entries)
{
    while (m_lines.size() < entries.size())
        addLine();
    for (qsizetype index = 0; index < m_lines.size(); ++index) {
        const auto [divider, button] = m_lines.at(index);
        const bool isUsed = index < entries.size();
        if (isUsed)
            button->setEntry(entries.at(index));
        button->setVisible(isUsed);
        divider->setVisible(isUsed && entries.at(index).startsGroup);
    }
}

} // namespace vantorel
