#pragma once

#include "toolkit/AlertWindow.h"

#include <functional>
#include <optional>

namespace vantorel {

/// An information dialog with one button and perhaps a "don't show again" box. Show it with `present`.
class DriveInfoAlertWindow : public AlertWindow {
    Q_OBJECT
public:
    /// Called exactly once. Closing the window in any other way than by its button is (false, false).
    using OnDismiss = std::function<void(bool confirmed, bool suppressed)>;

    DriveInfoAlertWindow(const QString& icon, const QString& title, const QString& message,
                         const std::optional<QString>& suppressionTitle, const QString& confirmTitle,
                         OnDismiss onDismiss);
};

} // namespace vantorel
