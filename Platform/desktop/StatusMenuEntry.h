#pragma once

#include <QString>

#include <functional>

namespace vantorel {

/// An entry of the menu that a panel draws for the status item. One without a text is a separator.
struct StatusMenuEntry {
    QString text;
    std::function<void()> action;
    bool isEnabled = true;
};

} // namespace vantorel
