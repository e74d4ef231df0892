#pragma once

#include <QWidget>

namespace vantorel {

class AppActions;
class Button;
class CircularProgressView;
class CountLabel;
class ImageView;
class Label;
class SyncViewModel;

/// The tray's strip that says how the sync stands, and offers the one thing to do about it.
class MainStatusView : public QWidget {
public:
    MainStatusView(SyncViewModel& viewModel, AppActions& app);

private:
    void refresh();
    QString title() const;
    void performAction();
    void openFailConflict();

    SyncViewModel& m_viewModel;
    AppActions& m_app;

    ImageView* m_icon;
    CircularProgressView* m_turningIcon;
    Label* m_title;
    CountLabel* m_count;
    Button* m_actionButton;
    Button* m_failConflictBar;
    /// What a screen reader heard last, so that it hears each change once.
    QString m_spokenStatus;
};

} // namespace vantorel
