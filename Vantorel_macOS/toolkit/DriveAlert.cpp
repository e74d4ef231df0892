#include "toolkit/DriveAlert.h"

#include "Platform/desktop/Accessibility.h"
#include "toolkit/Button.h"
#include "toolkit/Label.h"

namespace vantorel {
namespace {

constexpr int kButtonWidth = 100;

} // namespace

DriveAlert::DriveAlert(const QString& info, const QString& desc, const QString& confirm,
                       const QString& cancel, Action confirmClosure, Action cancelClosure)
    : Panel({.fill = Colors::primaryWhite, .radius = 24})
{
    Clickable* cancelButton = cancel.isEmpty() ? nullptr : button(cancel, false, std::move(cancelClosure));
    Clickable* confirmButton = button(confirm, true, std::move(confirmClosure));
    m_escapeButton = cancelButton ? cancelButton : confirmButton;

    accessibility::setRole(this, QAccessible::Dialog);
    setAccessibleName(info);
    setAccessibleDescription(desc);
    setFixedWidth(380);
    setLayout(
        column({.spacing = 24, .margins = all(24)},
               {
                   column({.spacing = 8},
                          {
                              heading(paragraph(info, TextStyle::Heading())),
                              desc.isEmpty() ? nullptr : paragraph(desc, {.color = Colors::primaryGray800}),
                          }),
                   row({.spacing = 8}, {stretch(), cancelButton, confirmButton}),
               }));
}

Overlay* DriveAlert::showOver(QWidget* host)
{
    m_overlay = new Overlay(host, this, [this] { m_escapeButton->click(); });
    return m_overlay;
}

Clickable* DriveAlert::button(const QString& title, bool isPrimary, Action closure)
{
    ButtonStyle style = isPrimary ? ButtonStyle::primary() : ButtonStyle::secondary();
    style.padding = sides(4, 0);
    style.minimumSize = {kButtonWidth, 40};
    auto* const button = new Button(title, style, [this, closure = std::move(closure)] {
        if (m_overlay)
            m_overlay->dismiss();
        if (closure)
            closure();
    });
    // Both buttons are one size, so that the card reads the same in every language; every title of theirs
    // fits, and one that did not would be cut and keep its whole text as the accessible name.
    button->setMaximumWidth(kButtonWidth);
    return button;
}

} // namespace vantorel
