#pragma once

#include "Platform/system/Subject.h"

#include <QWidget>

namespace vantorel {

/// Calls `refresh` each time `view` appears, and after each of the `changes` for as long as it stays.
/// A hidden view hears nothing, however busy the sync is.
void refreshWhileShown(QWidget* view, const Subject<>& changes, std::function<void()> refresh);

} // namespace vantorel
