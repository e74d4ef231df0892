#pragma once

#include "tray/PopoverMenuViewModel.h"

#include <QWidget>

namespace vantorel {

/// The drawn menu. Its height follows its entries.
class PopoverMenuView : public QWidget {
public:
    /// `dismiss` closes the popover that holds the menu, and runs before the chosen command.
    PopoverMenuView(PopoverMenuViewModel& viewModel, std::function<void()> dismiss,
                    QWidget* parent = nullptr);
};

} // namespace vantorel
