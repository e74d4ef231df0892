#pragma once

#include "toolkit/Label.h"

#include <QVariantAnimation>

namespace vantorel {

/// A line whose first number stands out in blue. When that changes, its changed digits roll down.
class CountLabel : public Label {
public:
    CountLabel();

    void setCountText(const QString& countText);

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent*) override { m_roll.stop(); }

private:
    QRect changedDigits() const;

    QString m_earlierText;
    QVariantAnimation m_roll;
};

} // namespace vantorel
