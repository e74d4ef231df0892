#pragma once

#include <QWidget>

namespace vantorel {

/// A dark bubble of at most four lines that floats over a container and lets the pointer through. It
/// goes when the pointer moves on.
class TooltipBubble : public QWidget {
    Q_OBJECT
public:
    /// Hidden at first.
    explicit TooltipBubble(QWidget* container);

    /// Centres it on `position`, as far as it stays inside the container. `size()` is then its measure.
    void showAt(const QString& content, QPoint position, int maxWidth);
    const QString& content() const { return m_content; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent*) override;

private:
    QString m_content;
    int m_maxWidth = 0;
};

} // namespace vantorel
