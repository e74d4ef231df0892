#pragma once

#include "toolkit/Layout.h"
#include "toolkit/Overlay.h"

namespace vantorel {

/// A white confirmation card, 380 wide. An empty `cancel` means no cancel button.
///
///     (new DriveAlert(question, {}, yes, no, remove))->showOver(this);
class DriveAlert : public Panel {
    Q_OBJECT
public:
    DriveAlert(const QString& info, const QString& desc, const QString& confirm, const QString& cancel = {},
               Action confirmClosure = {}, Action cancelClosure = {});

    /// Lays the card over `host` until a button is chosen. Escape cancels, or confirms if that is all there
    /// is.
    Overlay* showOver(QWidget* host);

private:
    Clickable* button(const QString& title, bool isPrimary, Action closure);

    Clickable* m_escapeButton = nullptr;
    Overlay* m_overlay = nullptr;
};

} // namespace vantorel
