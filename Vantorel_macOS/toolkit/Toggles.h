#pragma once

#include "toolkit/Clickable.h"
#include "toolkit/Text.h"

#include <QVariantAnimation>

namespace vantorel {

/// Hears what the user chose. `setChecked` does not call it.
using ToggleAction = std::function<void(bool isOn)>;

/// A mark of 16 x 16 before a label that wraps; a click anywhere on the two counts.
class MarkedToggle : public Clickable {
    Q_OBJECT
public:
    void setTextStyle(const TextStyle& style);
    /// Between the mark and the label; 8 at first.
    void setLabelSpacing(int spacing);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    MarkedToggle(const QString& label, bool isOn, QString onImage, QString offImage);

    void paint(QPainter& painter) override;
    QRect focusRect() const override;

private:
    TextBlock label(int width) const;
    QRect markRect() const;
    void fadeMark();

    QString m_onImage;
    QString m_offImage;
    TextStyle m_style;
    int m_labelStart;
    /// From the mark of the other state, at 0, to that of the present one.
    QVariantAnimation m_fade;
};

class CheckBox : public MarkedToggle {
    Q_OBJECT
public:
    explicit CheckBox(const QString& label, bool isOn = false, ToggleAction onToggle = {});
};

/// The radio buttons of one parent widget exclude each other, and the arrow keys move among them.
class RadioButton : public MarkedToggle {
    Q_OBJECT
public:
    RadioButton(const QString& label, bool isSelected, Action onSelect);
};

/// It shows no label: `name` is its accessible name.
class Switch : public Clickable {
    Q_OBJECT
public:
    Switch(const QString& name, bool isOn, ToggleAction onToggle);

protected:
    void paint(QPainter& painter) override;
};

} // namespace vantorel
