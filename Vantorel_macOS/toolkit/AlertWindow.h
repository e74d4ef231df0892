#pragma once

#include <QAbstractButton>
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
    static constexpr int margin = 24;

    AlertWindow();

    /// An icon over a title and a message, which scroll if they would outgrow the screen. A `badge` sits
    /// small at the icon's lower trailing corner.
    QLayout* header(const QString& icon, const QString& title, const QString& message,
                    const QString& badge = {});
    /// It has the focus at first, and Enter clicks it unless another button has the focus.
    void setDefaultButton(QAbstractButton* button);

    void keyPressEvent(QKeyEvent* event) override;

private:
    QAbstractButton* m_defaultButton = nullptr;
};

} // namespace vantorel
