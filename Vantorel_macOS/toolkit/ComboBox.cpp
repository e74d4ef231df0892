#include "toolkit/ComboBox.h"

#include "Platform/desktop/Accessibility.h"
#include "toolkit/Clickable.h"
#include "toolkit/Images.h"
#include "toolkit/Layout.h"
#include "toolkit/Text.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace vantorel {
namespace {

constexpr int kHeight = 32;
constexpr int kArrowWidth = 24;
constexpr int kRadius = 8;

class ItemDelegate : public QStyledItemDelegate {
public:
    explicit ItemDelegate(QComboBox* box)
        : QStyledItemDelegate(box)
        , m_box(box)
    {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), kHeight};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (option.state & QStyle::State_Selected)
            painter->fillRect(option.rect, Colors::buttonHoverBgColor);
        const bool isChosen = index.row() == m_box->currentIndex();
        drawText(*painter, option.rect - sides(8), index.data().toString(),
                 isChosen ? TextStyle::MenuTileSelected() : TextStyle::MenuTile());
    }

private:
    QComboBox* m_box;
};

} // namespace

ComboBox::ComboBox(const QString& name, const QStringList& items)
{
    setAccessibleName(name);
    setFont(Fonts::defaultFont());
    setFixedHeight(kHeight);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setItemDelegate(new ItemDelegate(this));
    addItems(items);
    // The open list says the current choice, not only how many there are.
    accessibility::sayCurrentItemOnFocus(view());
}

void ComboBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!isEnabled())
        painter.setOpacity(Colors::disabledOpacity);
    const QColor fill = isEnabled() && underMouse() ? Colors::buttonHoverBgColor : Colors::primaryWhite;
    Surface{.fill = fill, .border = Colors::borderColor, .radius = kRadius}.draw(painter, rect());

    const int divider = width() - kArrowWidth - 1;
    drawText(painter, {8, 0, divider - 12, height()}, currentIndex() < 0 ? placeholderText() : currentText(),
             TextStyle::Default());
    painter.fillRect(divider, 1, 1, height() - 2, Colors::borderColor);
    drawImage(painter, {width() - kArrowWidth / 2 - 4, height() / 2 - 4, 8, 8}, "ic8_arrow_down");
    if (hasKeyboardFocus(this))
        drawFocusRing(painter, rect(), kRadius);
}

// A choice takes effect at once, so neither scrolling past the box nor a stray key may make one.
void ComboBox::wheelEvent(QWheelEvent* event)
{
    event->ignore();
}

void ComboBox::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_F4: showPopup(); break;
    default: event->ignore();
    }
}

} // namespace vantorel
