#pragma once

#include <QWidget>

namespace vantorel {

class SyncViewModel;

/// The content of the window of failed and conflicted items. Its size is fixed.
class FailConflictView : public QWidget {
public:
    explicit FailConflictView(SyncViewModel& syncViewModel, QWidget* parent = nullptr);
};

} // namespace vantorel
