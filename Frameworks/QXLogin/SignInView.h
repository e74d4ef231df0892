#pragma once

#include "Platform/system/Subject.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vantorel {

struct Credentials {
    QString account;
    QString password;
    bool keepLogin = false;
};

/// The content of the sign-in window. It takes its colours from the application's palette.
class SignInView : public QWidget {
public:
    explicit SignInView(const QString& account);

    /// Takes no input until `showFailure`.
    void showProgress();
    void showFailure(const QString& message);

    Subject<Credentials> submitted;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setBusy(bool isBusy);
    void submit();
    void focusFirstEmptyField();

    QLineEdit* m_account;
    QLineEdit* m_password;
    QCheckBox* m_keepLogin;
    QLabel* m_message;
    QPushButton* m_signIn;
};

} // namespace vantorel
