#pragma once

#include "toolkit/Layout.h"
#include "toolkit/Overlay.h"
#include "toolkit/TextStyle.h"

#include <optional>

namespace vantorel {

struct CommonPopupConfig {
    QString title;
    /// Shown in place of `title`.
    std::optional<AttributedString> attributedTitle;
    QString message;
    /// Shown in place of `message`.
    std::optional<AttributedString> attributedMessage;
    int width = 380;
    int cornerRadius = 0;
    /// A window that appears with the card in it is modal for the application until it closes.
    bool onModal = false;
    bool showIcon = false;
    QString iconName = "exclamationmark";
    QString primaryButtonText;
    Action primaryButtonAction;
    bool showSecondaryButton = false;
    QString secondaryButtonText;
    Action secondaryButtonAction;
    /// With one, the details link is shown. It leaves the card up.
    Action detailAction;
    QString detailButtonText;
    std::optional<QString> guideText;
};

/// A card of a fixed width and of its content's height. A button runs its action, hides the card, and then
/// calls `onClose`.
class CommonPopupView : public Panel {
    Q_OBJECT
public:
    explicit CommonPopupView(const CommonPopupConfig& config, Action onClose = {});

    /// Shows it as a sheet of `host` until a button is chosen.
    Overlay* showOver(QWidget* host);

    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent*) override;

private:
    void finish(const Action& action);

    Action m_onClose;
    bool m_isModal;
    QWidget* m_defaultButton = nullptr;
    Overlay* m_overlay = nullptr;
};

} // namespace vantorel
