#pragma once

#include "toolkit/Layout.h"

namespace vantorel {

/// The white content of a window whose height follows what is shown, as far as the screen has room for it.
/// A subclass lays its content out to scroll.
class DynamicHostingView : public Panel {
    Q_OBJECT
protected:
    explicit DynamicHostingView(int width);

    void setContentHeight(int height);
};

} // namespace vantorel
