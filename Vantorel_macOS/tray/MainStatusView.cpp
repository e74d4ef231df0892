#include "tray/MainStatusView.h"

#include "Common/Localization.h"
#include "Platform/desktop/Accessibility.h"
#include "status/SyncViewModel.h"
#include "support/AppActions.h"
#include "toolkit/Button.h"
#include "toolkit/Images.h"
#include "toolkit/Progress.h"
#include "tray/CountLabel.h"
#include "tray/WhileShown.h"

namespace vantorel {
namespace {

using Kind = AppStatus::Kind;

constexpr int kIconSide = 24;
constexpr int kButtonHeight = 36;

ButtonStyle outlined(const TextStyle& text, const QColor& border, int padding)
{
    return {.text = text,
            .surface = {Colors::primaryWhite, border, 8},
            .hoverFill = Colors::hoverGray900,
            .padding = sides(padding),
            .minimumSize = {0, kButtonHeight}};
}

} // namespace

MainStatusView::MainStatusView(SyncViewModel& viewModel, AppActions& app)
    : m_viewModel(viewModel)
    , m_app(app)
    , m_icon(new ImageView(viewModel.statusIcon(), kIconSide))
    , m_turningIcon(new CircularProgressView(viewModel.statusIcon(), kIconSide))
    , m_title(new Label({}, {.font = Fonts::defaultFontMedium()}, {.maxLines = 2}))
    , m_count(new CountLabel)
    , m_actionButton(new Button({}, outlined({}, Colors::primaryGray120, 4), [this] { performAction(); }))
    , m_failConflictBar(
          new Button({}, outlined({Fonts::defaultFontMedium(), Colors::primaryRed}, Colors::primaryRed, 12),
                     [this] { openFailConflict(); }))
{
    QLayout* strip = row({.spacing = 8, .margins = sides(24)},
                         {
                             m_icon,
                             m_turningIcon,
                             expanding(column({}, {stretch(), m_title, m_count, stretch()})),
                             sized(m_actionButton, 89, kButtonHeight),
                             m_failConflictBar,
                         });
    setFixedHeight(64);
    setLayout(strip);
    refreshWhileShown(this, viewModel.changed, [this] { refresh(); });
}

void MainStatusView::refresh()
{
    const Kind kind = m_viewModel.appStatus().kind;
    const bool isSyncing = kind == Kind::syncing;

    m_icon->setImage(m_viewModel.statusIcon());
    m_icon->setVisible(!isSyncing);
    m_turningIcon->setImage(m_viewModel.statusIcon());
    m_turningIcon->setVisible(isSyncing);

    const std::optional<QString> count = m_viewModel.syncingCountText();
    m_title->setText(title());
    m_count->setCountText(count.value_or(QString()));
    m_count->setVisible(count.has_value());

    const bool hasButton = m_viewModel.shouldShowActionButton();
    m_actionButton->setText(isSyncing ? localized("SYSTRAY_STATUS_STOP_BT")
                                      : localized("SYSTRAY_STATUS_PROGRESS_BT"));
    m_actionButton->setVisible(hasButton && kind != Kind::failed);
    m_failConflictBar->setText(localized("SYSTRAY_STATUS_FAIL_CRASH_COUNT", m_viewModel.failedNumbers()));
    m_failConflictBar->setVisible(hasButton && kind == Kind::failed);

    QStringList spoken{m_title->text()};
    if (count)
        spoken << *count;
    if (m_failConflictBar->isVisibleTo(this))
        spoken << m_failConflictBar->text();
    const QString status = spoken.join(", ");
    if (std::exchange(m_spokenStatus, status) != status)
        accessibility::announce(this, status);
}

QString MainStatusView::title() const
{
    const Kind kind = m_viewModel.appStatus().kind;
    if (m_viewModel.syncingCountText())
        return localized("SYSTRAY_STATUS_SYNC");
    if (kind == Kind::pause || kind == Kind::pauseConditionalAccess)
        return localized("SYSTRAY_STATUS_STOP");
    return m_viewModel.status();
}

void MainStatusView::performAction()
{
    // The status may have moved on since the button was drawn. A restart is counted where it is carried out.
    const Kind kind = m_viewModel.appStatus().kind;
    if (kind == Kind::syncing) {
        m_viewModel.cancelSync.send();
        m_app.sendBrannicScreenEventData(BrannicEventType::menuPauseSync);
    } else if (kind == Kind::pause) {
        m_viewModel.resumeSync.send();
        m_app.sendBrannicScreenEventData(BrannicEventType::menuRestartSync);
    } else {
        m_viewModel.restartSync.send();
    }
}

void MainStatusView::openFailConflict()
{
    m_app.sendBrannicScreenEventData(BrannicEventType::syncFailed);
    m_viewModel.openFailConflict.send();
}

} // namespace vantorel
