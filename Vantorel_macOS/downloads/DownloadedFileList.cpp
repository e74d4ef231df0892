#include "downloads/DownloadedFileList.h"

#include "BusinessLogic/FileExtension.h"
#include "Common/Formats.h"
#include "Common/Localization.h"
#include "Platform/desktop/Accessibility.h"
#include "downloads/DownloadViewModel.h"
#include "support/LayoutMetrics.h"
#include "toolkit/Images.h"
#include "toolkit/Label.h"
#include "toolkit/Layout.h"
#include "toolkit/Toggles.h"
#include "toolkit/TooltipBubble.h"

#include <QAccessible>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>

namespace vantorel {
namespace {

using namespace LayoutMetrics;

constexpr int kRowHeight = 40;
constexpr int kSizeWidth = 96;
constexpr int kDateWidth = 144;
constexpr TextFlow kName{.elide = Qt::ElideRight};
constexpr TextFlow kFigure{.alignment = Qt::AlignRight | Qt::AlignVCenter};

QString sizeOf(const DownloadedFile& file)
{
    return toHumanReadableQuotaWithLength(file.size, 1);
}

QString lastUseOf(const DownloadedFile& file)
{
    return dateToString(file.lastUsed, DriveDateFormat::display);
}

/// The rows as screen readers see them.
class FileModel : public QAbstractListModel {
public:
    FileModel(const DownloadViewModel& viewModel, QObject* parent)
        : QAbstractListModel(parent)
        , m_viewModel(viewModel)
    {
        viewModel.itemsChanged.subscribe(this, [this] {
            beginResetModel();
            endResetModel();
        });
        viewModel.selectionChanged.subscribe(this, [this] {
            if (rowCount() > 0)
                Q_EMIT dataChanged(index(0), index(rowCount() - 1), {Qt::CheckStateRole});
        });
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_viewModel.count(m_viewModel.tab()));
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        const DownloadedFile& file = m_viewModel.file(index.row());
        switch (role) {
        case Qt::DisplayRole: return file.name;
        case Qt::AccessibleDescriptionRole:
            return tickText(index.row()) + ", " + sizeOf(file) + ", " + lastUseOf(file);
        case Qt::CheckStateRole: return m_viewModel.isChecked(index.row()) ? Qt::Checked : Qt::Unchecked;
        default: return {};
        }
    }

    Qt::ItemFlags flags(const QModelIndex&) const override
    {
        return Qt::ItemIsEnabled | Qt::ItemIsUserCheckable;
    }

private:
    /// The desktop's bridge tells a screen reader neither that a cell can be ticked nor, under the name that
    /// screen readers look for, that it can be toggled: so the row says in words whether it is ticked.
    QString tickText(int row) const
    {
        return localized(m_viewModel.isChecked(row) ? "download_row_ticked" : "download_row_unticked");
    }

    const DownloadViewModel& m_viewModel;
};

/// Where the parts of a row lie.
struct Cells {
    explicit Cells(const QStyleOptionViewItem& option)
    {
        // The columns keep to the whole view, so that they stay beneath their titles when it scrolls.
        QRect rest(Inset::large, option.rect.top(), option.widget->width() - 2 * Inset::large, kRowHeight);
        const auto takeSquare = [&](int side, int gap) {
            const QRect square(rest.left(), rest.top() + (kRowHeight - side) / 2, side, side);
            rest.adjust(side + gap, 0, 0, 0);
            return square;
        };
        const auto takeColumn = [&](int width) {
            rest.adjust(0, 0, -width, 0);
            return QRect(rest.right() + 1, rest.top(), width, kRowHeight);
        };
        mark = takeSquare(IconSize::small, Spacing::medium);
        icon = takeSquare(IconSize::medium, Spacing::small);
        lastUse = takeColumn(kDateWidth);
        size = takeColumn(kSizeWidth);
        name = rest;
    }

    QRect mark, icon, name, size, lastUse;
};

class FileDelegate : public QStyledItemDelegate {
public:
    FileDelegate(DownloadViewModel& viewModel, QAbstractItemView* view)
        : QStyledItemDelegate(view)
        , m_viewModel(viewModel)
        , m_view(view)
        , m_bubble(new TooltipBubble(view->viewport()))
    {
        viewModel.itemsChanged.subscribe(m_bubble, [bubble = m_bubble] { bubble->hide(); });
        view->viewport()->installEventFilter(this);
    }

    /// A name shows the pointing hand: a click on it ticks its row.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::HoverMove || event->type() == QEvent::HoverEnter) {
            const QPoint position = static_cast<QHoverEvent*>(event)->position().toPoint();
            QStyleOptionViewItem option;
            option.widget = m_view;
            option.rect = m_view->visualRect(m_view->indexAt(position));
            const bool isOnName = !option.rect.isEmpty() && Cells(option).name.contains(position);
            if (isOnName)
                m_view->viewport()->setCursor(Qt::PointingHandCursor);
            else
                m_view->viewport()->unsetCursor();
        }
        return false;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const DownloadedFile& file = m_viewModel.file(index.row());
        const bool isChecked = m_viewModel.isChecked(index.row());
        painter->setRenderHint(QPainter::Antialiasing);
        if (isChecked)
            painter->fillRect(option.rect, Colors::primaryBlue100);
        else if (option.state & QStyle::State_MouseOver)
            painter->fillRect(option.rect, Colors::listHoverBackgroundColor);

        const Cells cells(option);
        drawImage(*painter, cells.mark, isChecked ? "ic_check" : "ic_uncheck");
        drawImage(*painter, cells.icon, FileExtension{QFileInfo(file.name).suffix()}.imgName());
        drawText(*painter, cells.name, file.name, TextStyle::Default(), kName);
        drawText(*painter, cells.size, sizeOf(file), TextStyle::Subtitle(), kFigure);
        drawText(*painter, cells.lastUse, lastUseOf(file), TextStyle::Subtitle(), kFigure);

        if ((option.state & QStyle::State_HasFocus) && hasKeyboardFocus(option.widget))
            drawFocusRing(*painter, option.rect, Spacing::tiny);
    }

    bool helpEvent(QHelpEvent* event, QAbstractItemView*, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override
    {
        const QString name = index.data().toString();
        const QRect cell = Cells(option).name;
        if (cell.contains(event->pos())
            && TextBlock({name, TextStyle::Default()}, kName, cell.width()).isElided())
            m_bubble->showAt(name, cell.center() + QPoint(0, kRowHeight), cell.width());
        return true;
    }

    bool editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem&,
                     const QModelIndex& index) override
    {
        // The release that ends a double click never gets here.
        const bool isClick =
            (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonDblClick)
            && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        const bool isSpace =
            event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space;
        if (isClick || isSpace)
            m_viewModel.toggle(index.row());
        return isClick || isSpace;
    }

private:
    DownloadViewModel& m_viewModel;
    QAbstractItemView* m_view;
    TooltipBubble* m_bubble;
};

/// A table of one column, because unlike a list view it lays out rows of a fixed height without visiting
/// them.
QTableView* rowsOf(DownloadViewModel& viewModel)
{
    auto* rows = new QTableView;
    rows->setAccessibleName(localized("ALERT_MANAGE_DOWINLOAD"));
    rows->setFrameShape(QFrame::NoFrame);
    rows->setShowGrid(false);
    rows->setTabKeyNavigation(false);
    rows->setSelectionMode(QAbstractItemView::NoSelection);
    rows->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    rows->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rows->viewport()->setAttribute(Qt::WA_Hover);
    rows->horizontalHeader()->hide();
    rows->horizontalHeader()->setStretchLastSection(true);
    rows->verticalHeader()->hide();
    rows->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    rows->verticalHeader()->setDefaultSectionSize(kRowHeight);
    rows->setItemDelegate(new FileDelegate(viewModel, rows));
    rows->setModel(new FileModel(viewModel, rows));
    accessibility::sayCurrentItemOnFocus(rows);
    return rows;
}

QWidget* columnTitle(const QString& title, int width)
{
    auto* label = new Label(title, TextStyle::Subtitle(), kFigure);
    label->setFixedWidth(width);
    return label;
}

/// A table's cells are not widgets, and Qt tells a screen reader nothing when one is ticked.
void tellTicked(QTableView* rows)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(rows);
    const QModelIndex current = rows->currentIndex();
    if (!rows->hasFocus() || !current.isValid() || !table || !table->tableInterface())
        return;
    QAccessibleInterface* cell = table->tableInterface()->cellAt(current.row(), 0);
    if (!cell)
        return;
    QAccessible::State checked;
    checked.checked = true;
    QAccessibleStateChangeEvent event(cell, checked);
    QAccessible::updateAccessibility(&event);
    QAccessibleEvent described(cell, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&described);
}

} // namespace

DownloadedFileList::DownloadedFileList(DownloadViewModel& viewModel)
{
    auto* selectAll = new CheckBox({}, false, [&viewModel](bool) { viewModel.toggleAll(); });
    selectAll->setAccessibleName(localized("download_select_all"));
    selectAll->setToolTip(localized("download_select_all"));
    QTableView* rows = rowsOf(viewModel);

    setLayout(
        column({}, {
                       row({.margins = sides(Inset::large, Spacing::small)},
                           {
                               sized(selectAll, IconSize::small + Spacing::medium, 21),
                               expanding(new Label(localized("download_column_name"), TextStyle::Subtitle())),
                               columnTitle(localized("download_column_size"), kSizeWidth),
                               columnTitle(localized("download_column_last_used"), kDateWidth),
                           }),
                       separator(),
                       expanding(rows),
                   }));

    const auto showSelection = [=, &viewModel] { selectAll->setChecked(viewModel.areAllChecked()); };
    viewModel.selectionChanged.subscribe(this, showSelection);
    viewModel.selectionChanged.subscribe(rows, [rows] { tellTicked(rows); });
    showSelection();

    viewModel.itemsChanged.subscribe(this, [rows, &viewModel, tab = viewModel.tab()]() mutable {
        if (std::exchange(tab, viewModel.tab()) != viewModel.tab())
            rows->scrollToTop();
    });
}

} // namespace vantorel
