#pragma once

#include "Platform/system/Scheduler.h"

#include <QProgressBar>

namespace vantorel {

/// A widget that redraws at an interval, but only while it is shown.
class AnimatedView : public QWidget {
    Q_OBJECT
public:
    bool isAnimating() const { return m_timer.isActive(); }

protected:
    AnimatedView(int side, Duration interval);

    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    void scheduleFrame();

    Duration m_interval;
    Timer m_timer;
};

/// An image that turns by a step each second. All of them show the same angle.
class CircularProgressView : public AnimatedView {
    Q_OBJECT
public:
    CircularProgressView(const QString& image, int side, int rotatationDegree = 90);

    void setImage(const QString& image);

    /// For a delegate, whose view then repaints each second.
    static void draw(QPainter& painter, const QRect& rect, const QString& image, int rotatationDegree = 90);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_image;
    int m_rotatationDegree;
};

/// Says that something is loading.
class Spinner : public AnimatedView {
    Q_OBJECT
public:
    explicit Spinner(int side = 16);

protected:
    void paintEvent(QPaintEvent*) override;
};

/// A slim bar without text, from 0 to 100 unless it is given another range.
class ProgressBar : public QProgressBar {
    Q_OBJECT
public:
    /// `name` is its accessible name.
    explicit ProgressBar(const QString& name);

protected:
    void paintEvent(QPaintEvent*) override;
};

} // namespace vantorel
