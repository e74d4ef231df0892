#pragma once

#include <QComboBox>

namespace vantorel {

/// A picker with the look of a text field, 32 high. `activated` tells of the user's choice, and the
/// placeholder text shows while the current index is -1.
class ComboBox : public QComboBox {
    Q_OBJECT
public:
    /// `name` is its accessible name.
    explicit ComboBox(const QString& name, const QStringList& items = {});

protected:
    void paintEvent(QPaintEvent*) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace vantorel
