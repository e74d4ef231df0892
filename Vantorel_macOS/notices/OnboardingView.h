#pragma once

#include <QWidget>

namespace vantorel {

/// Two pages that greet a new user. The last button closes the window that the view is in.
class OnboardingView : public QWidget {
public:
    static constexpr QSize windowSize{382, 400};

    explicit OnboardingView(QWidget* parent = nullptr);
};

} // namespace vantorel
