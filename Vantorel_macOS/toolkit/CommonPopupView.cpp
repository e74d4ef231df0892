#include "toolkit/CommonPopupView.h"

#include "Platform/desktop/Accessibility.h"
#include "toolkit/Button.h"
#include "toolkit/Images.h"
#include "toolkit/Label.h"

#include <QWindow>

namespace vantorel {
namespace {

QWidget* badge(const QString& iconName)
{
    auto* icon = new ImageView(iconName, 16);
    icon->setTint(Colors::primaryRed);
    const Surface disc{.fill = Colors::withOpacity(Colors::primaryRed, 0.1F), .radius = 16};
    return sized(new Panel(disc, row({.alignment = Qt::AlignCenter}, {icon})), 32, 32);
}

Label* text(const std::optional<AttributedString>& attributed, const QString& plain, const TextStyle& style,
            bool plainBreaksAnywhere = false)
{
    return new Label(attributed.value_or(AttributedString(plain, style)),
                     {.maxLines = 0, .breaksAnywhere = plainBreaksAnywhere && !attributed});
}

ButtonStyle compact(ButtonStyle style, const QColor& textColor)
{
    style.text = {Fonts::defaultFontMedium(), textColor};
    style.padding = sides(16, 8);
    style.minimumSize = {0, 0};
    return style;
}

} // namespace

CommonPopupView::CommonPopupView(const CommonPopupConfig& config, Action onClose)
    : Panel({.fill = Colors::primaryWhite, .radius = config.cornerRadius})
    , m_onClose(std::move(onClose))
    , m_isModal(config.onModal)
{
    const auto button = [this](const QString& title, const ButtonStyle& style, const Action& action) {
        return new Button(title, style, [this, action] { finish(action); });
    };
    const bool hasTitle = config.attributedTitle || !config.title.isEmpty();
    const ButtonStyle link = ButtonStyle::link(TextStyle{.color = Colors::primaryBlue700}.underlined());
    const ButtonStyle secondary = compact(ButtonStyle::secondary(), Colors::primaryTextColor);
    const ButtonStyle primary = compact(ButtonStyle::primary(), Colors::primaryWhite);

    // A card without a title is named by its message, which is all that it says.
    const QString title = config.attributedTitle ? config.attributedTitle->text() : config.title;
    const QString message = config.attributedMessage ? config.attributedMessage->text() : config.message;
    accessibility::setRole(this, QAccessible::Dialog);
    setAccessibleName(title.isEmpty() ? message : title);
    setAccessibleDescription(title.isEmpty() ? QString() : message);
    setFixedWidth(config.width);
    // Without the icon its row is empty but stays, so the title keeps the column's spacing beneath it. A
    // spacer gets no spacing of its own in a Qt stack: the spacer is that spacing.
    setLayout(column(
        {.spacing = 16, .margins = all(24)},
        {
            config.showIcon ? LayoutItem(badge(config.iconName)) : space(16),
            hasTitle ? heading(text(config.attributedTitle, config.title,
                                    {Fonts::boldFont(18), Colors::primaryTextColor}, true))
                     : nullptr,
            text(config.attributedMessage, config.message, {.color = Colors::primaryGray800}),
            config.detailAction ? new Button(config.detailButtonText, link, config.detailAction) : nullptr,
            config.guideText ? paragraph(*config.guideText, {.color = Colors::primaryGray580}) : nullptr,
            row({.spacing = 8},
                {
                    stretch(),
                    config.showSecondaryButton
                        ? button(config.secondaryButtonText, secondary, config.secondaryButtonAction)
                        : nullptr,
                    m_defaultButton = button(config.primaryButtonText, primary, config.primaryButtonAction),
                }),
        }));
}

QSize CommonPopupView::sizeHint() const
{
    return {width(), heightForWidth(width())};
}

Overlay* CommonPopupView::showOver(QWidget* host)
{
    m_overlay = new Overlay(host, this);
    return m_overlay;
}

void CommonPopupView::finish(const Action& action)
{
    // The action may close the window, and with it delete the card.
    const QPointer<CommonPopupView> self = this;
    const Action onClose = m_onClose;
    if (action)
        action();
    if (self && m_overlay)
        m_overlay->dismiss();
    else if (self)
        hide();
    if (onClose)
        onClose();
}

void CommonPopupView::showEvent(QShowEvent*)
{
    // A card that is a window of its own starts on its main button, and shows so.
    if (!m_overlay && parentWidget() && parentWidget()->isWindow()) {
        m_defaultButton->setFocus();
        window()->setAttribute(Qt::WA_KeyboardFocusChange);
    }
    // Qt reads a window's modality as it appears, which is just after its widgets have heard of it.
    QWindow* handle = window()->windowHandle();
    if (m_isModal && handle && !handle->isVisible()) {
        window()->setWindowModality(Qt::ApplicationModal);
        handle->setModality(Qt::ApplicationModal);
    }
}

} // namespace vantorel
