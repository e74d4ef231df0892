#pragma once

#include "toolkit/Clickable.h"

namespace vantorel {

/// One tab. A click calls `select` with its index, also when it is the selected one.
class SegmentedView : public Clickable {
    Q_OBJECT
public:
    SegmentedView(int segmentedIndex, const QString& title, std::function<void(int)> select);

    void setSelectedIndex(int selectedIndex);
    QSize sizeHint() const override;

protected:
    void paint(QPainter& painter) override;
    void nextCheckState() override {}

private:
    int m_segmentedIndex;
};

/// A row of tabs over a line, 40 high. It marks the tab that is clicked, and then calls `select`.
class SegmentedBar : public QWidget {
    Q_OBJECT
public:
    SegmentedBar(const QStringList& titles, std::function<void(int)> select, int margin = 0,
                 int spacing = 16);

    int selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(int index);
    void setTitle(int index, const QString& title);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QList<SegmentedView*> m_tabs;
    int m_selectedIndex = 0;
};

} // namespace vantorel
