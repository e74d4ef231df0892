#include "toolkit/AlertWindow.h"

#include "Common/Localization.h"
#include "toolkit/Images.h"
#include "toolkit/Label.h"
#include "toolkit/Layout.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

namespace vantorel {
namespace {

QRect screenArea()
{
    const QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    return (screen ? screen : QGuiApplication::primaryScreen())->availableGeometry();
}

} // namespace

AlertWindow::AlertWindow()
    : QDialog(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                           | Qt::WindowCloseButtonHint)
{
    setWindowTitle(localized("IDS_DRIVE_NAME_KX"));
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_QuitOnClose, false);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &QObject::deleteLater);
}

QLayout* AlertWindow::header(const QString& icon, const QString& title, const QString& message,
                             const QString& badge)
{
    // The message is not its description as well: a screen reader reads an alert's texts as it opens, and
    // would say the message twice.
    setAccessibleName(title);
    const TextStyle messageStyle{.color = title.isEmpty() ? Colors::primaryGray900 : Colors::primaryGray700};
    QWidget* texts = group(column(
        {.spacing = 8},
        {
            title.isEmpty() ? nullptr : heading(paragraph(title, TextStyle::Heading())),
            message.isEmpty() ? nullptr : new Label(message, messageStyle, {.maxLines = 0, .lineSpacing = 3}),
        }));
    const int tallest = screenArea().height() / 2;
    if (texts->heightForWidth(standardWidth - 2 * margin) > tallest) {
        texts = scrolling(texts);
        texts->setFixedHeight(tallest);
        // There is no control in it that the keyboard could scroll to.
        texts->setFocusPolicy(Qt::StrongFocus);
        texts->setAccessibleName(message);
    }
    auto* const image = new ImageView(icon, 36);
    if (!badge.isEmpty()) {
        auto* const corner = new ImageView(badge, 18);
        corner->setParent(image);
        corner->move(18, 18);
    }
    return column({.spacing = 16}, {image, texts});
}

void AlertWindow::setDefaultButton(QAbstractButton* button)
{
    m_defaultButton = button;
    button->setFocus();
}

void AlertWindow::present()
{
    const int height = hasHeightForWidth() ? heightForWidth(standardWidth) : sizeHint().height();
    setFixedSize(standardWidth, height);
    move(screenArea().center() - rect().center());
    show();
    raise();
    activateWindow();
    // However it was opened, the ring shows where Enter and Space will go.
    setAttribute(Qt::WA_KeyboardFocusChange);
}

void AlertWindow::keyPressEvent(QKeyEvent* event)
{
    if (m_defaultButton && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter))
        m_defaultButton->click();
    else
        QDialog::keyPressEvent(event);
}

} // namespace vantorel
