#include "toolkit/DriveInfoAlertWindow.h"

#include "toolkit/Button.h"
#include "toolkit/Toggles.h"

namespace vantorel {

DriveInfoAlertWindow::DriveInfoAlertWindow(const QString& icon, const QString& title, const QString& message,
                                           const std::optional<QString>& suppressionTitle,
                                           const QString& confirmTitle, OnDismiss onDismiss)
{
    CheckBox* suppression = suppressionTitle ? new CheckBox(*suppressionTitle) : nullptr;
    if (suppression) {
        suppression->setTextStyle({.color = Colors::primaryGray800});
        suppression->setLabelSpacing(4);
    }
    ButtonStyle style = ButtonStyle::primary();
    style.padding = sides(24, 9);
    style.minimumSize = {89, 40};
    auto* confirm = new Button(confirmTitle, style, [this] { accept(); });

    setLayout(column({.spacing = margin, .margins = {margin, 16, margin, margin}},
                     {
                         header(icon, title, message),
                         suppression,
                         row({}, {stretch(), confirm}),
                     }));
    setDefaultButton(confirm);

    const auto report = [suppression, onDismiss = std::move(onDismiss)](int result) {
        const bool isConfirmed = result == Accepted;
        if (onDismiss)
            onDismiss(isConfirmed, isConfirmed && suppression && suppression->isChecked());
    };
    connect(this, &QDialog::finished, this, report, Qt::SingleShotConnection);
}

} // namespace vantorel
