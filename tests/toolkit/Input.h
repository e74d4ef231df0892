#pragma once

#include "tests/support/Testing.h"
#include "tests/support/Widgets.h"

namespace vantorel::test {

inline void showActive(QWidget& window)
{
    window.show();
    window.activateWindow();
    ASSERT_EVENTUALLY(window.isActiveWindow());
}

/// Through the window, so that the click reaches whatever lies on top there.
inline void clickOver(const QWidget* widget)
{
    ASSERT_TRUE(widget);
    const QWidget* window = widget->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      widget->mapTo(window, widget->rect().center()));
}

inline void type(const QWidget& window, Qt::Key key)
{
    QTest::keyClick(window.windowHandle(), key);
}

} // namespace vantorel::test
