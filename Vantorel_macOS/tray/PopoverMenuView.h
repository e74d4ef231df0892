#pragma once

#include "toolkit/Layout.h"
#include "tray/PopoverMenuViewModel.h"

namespace vantorel {

class CustomMenuButton;

/// The drawn menu. Its height follows its entries.
class PopoverMenuView : public Panel {
public:
    static constexpr int menuWidth = 235;

    /// `dismiss` closes the popover that holds the menu, and runs before the chosen command.
    PopoverMenuView(PopoverMenuViewModel& viewModel, std::function<void()> dismiss);

private:
    struct Line {
        QWidget* divider;
        CustomMenuButton* button;
    };

    void addLine();
    void showEntries(const QList<PopoverMenuEntry>& entries);

    PopoverMenuViewModel& m_viewModel;
    std::function<void()> m_dismiss;
    /// Kept and refilled, so that a change of status takes neither the focus nor a press from the user.
    QList<Line> m_lines;
};

} // namespace vantorel
