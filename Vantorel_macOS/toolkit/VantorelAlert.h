#pragma once

#include "Platform/system/Task.h"
#include "toolkit/Clickable.h"

#include <optional>

namespace vantorel {

/// The application's modal alert. The first button is the default one, at the right; with none given there
/// is an OK button. Escape and the close box choose the button titled Cancel, or else none. The style shows:
/// an informational alert bears the application's icon, a warning adds the warning sign to its corner, and a
/// critical alert shows the sign with the application's icon in the corner.
///
/// An alert whose first button cannot be undone has no default: it comes up while the user may be typing
/// elsewhere, and no key answers it until the user has moved to a button.
class VantorelAlert {
public:
    enum class Style { warning, informational, critical };

    struct ButtonItem {
        QString title;
        Action action;
        bool isDestructive = false;
    };

    /// Returns at once; an alert that is still open is answered first. The chosen button's action runs after
    /// the alert has gone. The title may be empty.
    static void show(const QString& title, const QString& message, Style style = Style::warning,
                     const QList<ButtonItem>& buttons = {});

    /// Answers the index of the chosen button, if one was chosen. Cancelling the task closes the alert, or
    /// drops it while it waits for another.
    static Task<std::optional<int>> ask(QString title, QString message, Style style = Style::warning,
                                        QStringList buttons = {});
};

} // namespace vantorel
