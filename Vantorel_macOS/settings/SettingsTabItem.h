#pragma once

#include "toolkit/Clickable.h"

namespace vantorel {

/// An entry of the settings' sidebar. It is selected by `setChecked` alone, never by the click itself.
class SettingsTabItem : public Clickable {
    Q_OBJECT
public:
    /// While selected it shows the image "<icon>-fill" in place of `icon`.
    SettingsTabItem(const QString& title, Action onClick, QString icon = {});

protected:
    void paint(QPainter& painter) override;
    void nextCheckState() override {}

private:
    QString m_icon;
};

} // namespace vantorel
