#pragma once

#include <QWidget>

namespace vantorel {

/// What stands in the place of a list that is loading, empty or broken: a centred text, and whatever is
/// given to go above and below it.
QWidget* placeholder(QWidget* above, const QString& text, QWidget* below = nullptr);

} // namespace vantorel
