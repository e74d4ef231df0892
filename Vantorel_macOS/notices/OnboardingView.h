#pragma once

#include <QWidget>

class QAbstractButton;
class QStackedLayout;

namespace vantorel {

/// Two pages that greet a new user. The last button closes the window that the view is in.
class OnboardingView : public QWidget {
public:
    static constexpr QSize windowSize{382, 400};

    explicit OnboardingView(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    /// Has a screen reader say the page that shows, as a sighted user reads it when it opens.
    void announcePage(bool isTurned);

    QStackedLayout* m_pages;
    QAbstractButton* m_next;
};

} // namespace vantorel
