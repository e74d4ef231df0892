#pragma once

#include <QStringList>
#include <QWidget>

namespace vantorel::test {

/// The controls in `window` that a screen reader could only call by their kind, each as that kind and where
/// it lies in the window.
QStringList unnamedControls(const QWidget* window);

} // namespace vantorel::test
