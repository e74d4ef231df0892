#include "tray/lists/ItemListView.h"

#include "Platform/desktop/Accessibility.h"
#include "toolkit/Text.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QToolTip>

namespace vantorel {
namespace {

void trigger(const Action& action)
{
    if (action)
        action();
}

} // namespace

class ItemListView::Model : public QAbstractListModel {
public:
    explicit Model(ItemListView* list)
        : QAbstractListModel(list)
        , m_list(list)
    {}

    SyncedItemModel item(int row) const { return m_rows(row); }

    /// Grows or shrinks at the end and then changes every row, where a reset would lose the user's place.
    void setRows(int count, Rows rows)
    {
        if (count < m_count) {
            beginRemoveRows({}, count, m_count - 1);
            m_count = count;
            endRemoveRows();
        }
        m_rows = std::move(rows);
        if (count > m_count) {
            beginInsertRows({}, m_count, count - 1);
            m_count = count;
            endInsertRows();
        }
        if (count > 0)
            Q_EMIT dataChanged(index(0), index(count - 1));
    }

    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : m_count; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        return index.isValid() && role == Qt::AccessibleTextRole ? m_list->spokenText(index) : QVariant();
    }

private:
    ItemListView* m_list;
    int m_count = 0;
    Rows m_rows;
};

ItemListView::ItemListView(ItemDelegate* delegate)
    : m_delegate(delegate)
    , m_model(new Model(this))
{
    delegate->setParent(this);
    setItemDelegate(delegate);
    setModel(m_model);

    setUniformItemSizes(true);
    setSelectionMode(NoSelection);
    setVerticalScrollMode(ScrollPerPixel);
    verticalScrollBar()->setSingleStep(20);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(NoFrame);
    setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    accessibility::sayCurrentItemOnFocus(this);
}

void ItemListView::setRows(int count, Rows rows)
{
    const QModelIndex current = currentIndex();
    const std::optional<qint64> currentKey =
        current.isValid() ? std::optional(item(current).reportKey) : std::nullopt;
    m_model->setRows(count, std::move(rows));
    if (currentKey)
        keepCurrent(*currentKey, current.row());
    movePointer(m_pointer);
}

/// New rows come in above the others: Enter or Delete must act on the file that the user last heard of.
/// Once that file is gone, the keyboard is on the row itself of another, which the user is told of.
void ItemListView::keepCurrent(qint64 reportKey, int row)
{
    const int count = m_model->rowCount({});
    if (row < count && m_model->item(row).reportKey == reportKey)
        return;
    for (int each = 0; each < count; ++each) {
        if (m_model->item(each).reportKey == reportKey) {
            const qsizetype hotspot = m_currentHotspot;
            makeCurrent(m_model->index(each));
            m_currentHotspot = hotspot;
            return;
        }
    }
    m_currentHotspot = 0;
    accessibility::focusCurrentItem(this);
}

SyncedItemModel ItemListView::item(const QModelIndex& index) const
{
    return m_model->item(index.row());
}

QRect ItemListView::rowRect(const QModelIndex& index) const
{
    QRect rect = visualRect(index);
    rect.setWidth(width());
    return rect;
}

QString ItemListView::spokenText(const QModelIndex& index) const
{
    const QString part = index == currentIndex() ? currentHotspot().name : QString();
    return (part.isEmpty() ? QString() : part + ", ") + m_delegate->spokenText(item(index));
}

QList<Hotspot> ItemListView::hotspots(const QModelIndex& index) const
{
    return index.isValid() ? m_delegate->hotspots(rowRect(index), item(index)) : QList<Hotspot>();
}

QList<Hotspot> ItemListView::keyboardHotspots() const
{
    QList<Hotspot> spots = hotspots(currentIndex());
    spots.removeIf([](const Hotspot& spot) { return !spot.action(); });
    return spots;
}

Hotspot ItemListView::currentHotspot() const
{
    const QList<Hotspot> spots = keyboardHotspots();
    return spots.value(std::min(m_currentHotspot, spots.size() - 1));
}

/// The topmost hotspot there. One that has only a tooltip lets the clicks through.
Hotspot ItemListView::hotspotAt(QPoint position) const
{
    Hotspot found;
    for (const Hotspot& spot : hotspots(indexAt(position))) {
        if (!spot.rect.contains(position))
            continue;
        if (spot.action())
            found = spot;
        found.toolTip = spot.toolTip;
    }
    return found;
}

std::optional<ItemListView::Press> ItemListView::pressAt(QPoint position) const
{
    const QModelIndex index = indexAt(position);
    if (!index.isValid())
        return std::nullopt;
    return Press{item(index).reportKey, hotspotAt(position).rect};
}

bool ItemListView::viewportEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseMove: movePointer(static_cast<QMouseEvent*>(event)->pos()); return true;
    case QEvent::Leave: movePointer(std::nullopt); return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: handleButton(*static_cast<QMouseEvent*>(event)); return true;
    case QEvent::ToolTip: {
        const auto* help = static_cast<QHelpEvent*>(event);
        QToolTip::showText(help->globalPos(), plainToolTip(hotspotAt(help->pos()).toolTip), viewport(),
                           visualRect(indexAt(help->pos())));
        return true;
    }
    default: return QListView::viewportEvent(event);
    }
}

void ItemListView::movePointer(std::optional<QPoint> position)
{
    if (m_pointer)
        update(indexAt(*m_pointer));
    m_pointer = position;
    const QModelIndex index = position ? indexAt(*position) : QModelIndex();
    update(index);
    itemUnderPointer.set(index.isValid() ? std::optional(item(index)) : std::nullopt);
    viewport()->setCursor(position && hotspotAt(*position).onClick ? Qt::PointingHandCursor
                                                                   : Qt::ArrowCursor);
}

void ItemListView::handleButton(const QMouseEvent& event)
{
    if (event.button() != Qt::LeftButton)
        return;
    const QPoint position = event.pos();
    if (event.type() == QEvent::MouseButtonPress) {
        m_press = pressAt(position);
        makeCurrent(indexAt(position));
    } else if (event.type() == QEvent::MouseButtonDblClick) {
        // It is no second click: that would hit the row which has taken the place of one just removed.
        m_press.reset();
        trigger(hotspotAt(position).onDoubleClick);
    } else if (const auto press = std::exchange(m_press, std::nullopt); press && press == pressAt(position)) {
        trigger(hotspotAt(position).onClick);
    }
}

/// The keyboard goes on from the row that was clicked, or Delete would hit one that is out of sight.
void ItemListView::makeCurrent(const QModelIndex& index)
{
    // A row that is partly in view must not slide away from under the press.
    setAutoScroll(false);
    setCurrentIndex(index);
    setAutoScroll(true);
}

void ItemListView::keyPressEvent(QKeyEvent* event)
{
    // Qt shows the keyboard's place only after a Tab, but the list can also get the focus from a click.
    window()->setAttribute(Qt::WA_KeyboardFocusChange);
    update(currentIndex());

    // A key that is held down must not work its way through the whole list.
    const auto triggerOnce = [event](const Hotspot& spot) {
        if (!event->isAutoRepeat())
            trigger(spot.action());
    };

    switch (event->key()) {
    case Qt::Key_Left: moveInRow(-1); return;
    case Qt::Key_Right: moveInRow(1); return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: triggerOnce(currentHotspot()); return;
    default: break;
    }

    const QList<Hotspot> spots = keyboardHotspots();
    const auto spot = std::ranges::find(spots, static_cast<Qt::Key>(event->key()), &Hotspot::shortcut);
    if (spot != spots.end())
        triggerOnce(*spot);
    else
        QListView::keyPressEvent(event);
}

void ItemListView::moveInRow(int step)
{
    const qsizetype count = keyboardHotspots().size();
    if (count == 0)
        return;
    m_currentHotspot = std::clamp<qsizetype>(m_currentHotspot + step, 0, count - 1);
    Q_EMIT m_model->dataChanged(currentIndex(), currentIndex(), {Qt::AccessibleTextRole});
    // The row keeps the focus, so a screen reader would not read it again.
    const QString part = currentHotspot().name;
    accessibility::announce(this, part.isEmpty() ? spokenText(currentIndex()) : part);
}

void ItemListView::hideEvent(QHideEvent*)
{
    movePointer(std::nullopt);
    // A screen reader takes the current row for the focused one, even in a list that is gone from the
    // screen, and would hear two objects claim the focus.
    setCurrentIndex({});
}

void ItemListView::scrollContentsBy(int dx, int dy)
{
    QListView::scrollContentsBy(dx, dy);
    movePointer(m_pointer);
}

void ItemListView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    m_currentHotspot = 0;
    QListView::currentChanged(current, previous);
}

} // namespace vantorel
