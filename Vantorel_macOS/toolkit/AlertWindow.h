#pragma once

#include <QDialog>

namespace vantorel {

/// The window of an alert: modal for the application, above other windows, and in need of no parent. Made
/// with `new`, it deletes itself when it closes. It never refuses to close, so it cannot hold up quitting.
class AlertWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr int standardWidth = 380;

    /// Fits the window to its content, centres it, shows it and returns at once.
    void present();

protected:
    AlertWindow();

    /// A message that wraps, and scrolls if it would outgrow the screen.
    static QWidget* messageView(const QString& message, int width);
};

} // namespace vantorel
