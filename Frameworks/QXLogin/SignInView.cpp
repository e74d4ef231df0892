#include "QXLogin/SignInView.h"

#include "Common/Localization.h"
#include "Fonts/Fonts.h"
#include "Platform/desktop/Accessibility.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleOption>
#include <QVBoxLayout>

namespace vantorel {
namespace {

constexpr auto kStyle = R"(
QLineEdit { border: 1px solid palette(mid); border-radius: 8px; padding: 0 12px; min-height: 40px; }
QLineEdit:focus { border: 2px solid palette(highlight); padding: 0 11px; min-height: 38px; }
QCheckBox { spacing: 8px; outline: none; border: 2px solid transparent; border-radius: 6px; padding: 2px 4px; }
QCheckBox:focus { border-color: palette(highlight); }
QCheckBox::indicator { width: 16px; height: 16px; }
QPushButton { background: palette(highlight); color: palette(highlighted-text); border: 2px solid palette(highlight);
              border-radius: 8px; min-height: 40px; outline: none; }
QPushButton:focus, QPushButton:hover { border-color: palette(text); }
QPushButton:disabled { background: palette(mid); border-color: palette(mid); color: palette(text); }
#message { color: #D42C20; }
)";

/// Draws the check box's mark with icons made once for the process. An image in the style sheet would be
/// made anew for each window, and the shared cache of pictures keeps the name of each of its pictures for
/// good, even once the pictures are cleared.
class MarkStyle : public QProxyStyle {
public:
    static MarkStyle& shared()
    {
        // Never destroyed, because check boxes that use it may outlive any owner.
        static auto* const style = new MarkStyle;
        return *style;
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        if (element != PE_IndicatorCheckBox)
            return QProxyStyle::drawPrimitive(element, option, painter, widget);
        (option->state & State_On ? m_checked : m_unchecked).paint(painter, option->rect);
    }

private:
    const QIcon m_unchecked{":/images/ic_uncheck.svg"};
    const QIcon m_checked{":/images/ic_check.svg"};
};

QLabel* label(const QString& text, const QFont& font, Qt::Alignment alignment = Qt::AlignLeft)
{
    auto* view = new QLabel(text);
    view->setTextFormat(Qt::PlainText);
    view->setFont(font);
    view->setAlignment(alignment | Qt::AlignVCenter);
    view->setWordWrap(true);
    return view;
}

void addField(QVBoxLayout* layout, const QString& title, QLineEdit* field)
{
    field->setAccessibleName(title);
    field->setFont(Fonts::defaultFont());
    layout->addWidget(label(title, Fonts::defaultFontMedium(13)));
    layout->addSpacing(4);
    layout->addWidget(field);
    layout->addSpacing(14);
}

} // namespace

SignInView::SignInView(const QString& account)
    : m_account(new QLineEdit(account))
    , m_password(new QLineEdit)
    , m_keepLogin(new QCheckBox(localized("login_keep")))
    , m_message(label({}, Fonts::defaultFont(13)))
    , m_signIn(new QPushButton)
{
    auto* logo = label({}, font(), Qt::AlignHCenter);
    logo->setPixmap(QApplication::windowIcon().pixmap(QSize(64, 64), devicePixelRatio()));
    accessibility::setSecret(m_password);
    m_keepLogin->setFont(Fonts::defaultFont());
    m_keepLogin->setStyle(&MarkStyle::shared());
    m_message->setObjectName("message");
    m_message->setFixedHeight(56);
    m_signIn->setFont(Fonts::defaultFontMedium());
    m_signIn->setCursor(Qt::PointingHandCursor);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 40, 40, 40);
    layout->setSpacing(0);
    layout->addWidget(logo);
    layout->addSpacing(14);
    QLabel* title = label(localized("login_title", localized("IDS_DRIVE_NAME_KX")), Fonts::boldFont(20),
                          Qt::AlignHCenter);
    accessibility::setRole(title, QAccessible::Heading);
    layout->addWidget(title);
    layout->addSpacing(26);
    addField(layout, localized("login_account"), m_account);
    addField(layout, localized("login_password"), m_password);
    layout->addWidget(m_keepLogin);
    layout->addWidget(m_message);
    layout->addWidget(m_signIn);
    setStyleSheet(kStyle);
    setFixedWidth(400);

    connect(m_signIn, &QPushButton::clicked, this, &SignInView::submit);
    setBusy(false);
}

/// Not earlier: a view loses its focus when it is put into a window.
void SignInView::showEvent(QShowEvent* event)
{
    if (!event->spontaneous())
        focusFirstEmptyField();
}

void SignInView::showProgress()
{
    m_message->clear();
    setBusy(true);
}

void SignInView::showFailure(const QString& message)
{
    m_message->setText(message);
    m_password->clear();
    setBusy(false);
    focusFirstEmptyField();
    // After the focus has moved, so that the field's name does not cut it short.
    accessibility::announce(this, message);
}

void SignInView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        m_signIn->click();
    else
        QWidget::keyPressEvent(event);
}

void SignInView::setBusy(bool isBusy)
{
    for (QWidget* control : std::initializer_list<QWidget*>{m_account, m_password, m_keepLogin, m_signIn})
        control->setDisabled(isBusy);
    m_signIn->setText(isBusy ? localized("login_progress") : localized("login_button"));
}

void SignInView::submit()
{
    const Credentials credentials{m_account->text().trimmed(), m_password->text(), m_keepLogin->isChecked()};
    if (!credentials.account.isEmpty() && !credentials.password.isEmpty())
        return submitted.send(credentials);
    m_message->setText(localized("login_error_empty"));
    focusFirstEmptyField();
    accessibility::announce(this, m_message->text());
}

void SignInView::focusFirstEmptyField()
{
    (m_account->text().trimmed().isEmpty() ? m_account : m_password)->setFocus();
}

} // namespace vantorel
