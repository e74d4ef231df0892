#include "toolkit/Theme.h"

#include "Common/Localization.h"
#include "Fonts/Fonts.h"
#include "toolkit/Images.h"
#include "toolkit/Layout.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleOption>
#include <QToolTip>

namespace vantorel {
namespace {

QPalette lightPalette()
{
    using namespace Colors;
    QPalette palette(primaryGray900, primaryWhite, primaryWhite, gray300, primaryGray120, primaryGray900,
                     primaryWhite, primaryWhite, primaryWhite);
    palette.setColor(QPalette::AlternateBase, primaryGray100);
    palette.setColor(QPalette::Highlight, primaryBlue700);
    palette.setColor(QPalette::HighlightedText, primaryWhite);
    palette.setColor(QPalette::Link, primaryBlue700);
    palette.setColor(QPalette::PlaceholderText, primaryGray580);
    palette.setColor(QPalette::ToolTipBase, primaryGray800);
    palette.setColor(QPalette::ToolTipText, primaryWhite);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, withOpacity(primaryGray900, disabledOpacity));
    return palette;
}

/// For the few parts that Qt draws for us: scroll bars, tooltips and the list of a picker.
class Style : public QProxyStyle {
public:
    Style()
        : QProxyStyle("Fusion")
    {}

    using QProxyStyle::polish;

    void polish(QWidget* widget) override
    {
        QProxyStyle::polish(widget);
        if (qobject_cast<QScrollBar*>(widget)) {
            widget->setAttribute(Qt::WA_OpaquePaintEvent, false);
            widget->setContextMenuPolicy(Qt::NoContextMenu);
        }
    }

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        switch (metric) {
        case PM_ScrollBarExtent: return 10;
        case PM_ScrollBarSliderMin: return 32;
        case PM_ToolTipLabelFrameWidth: return 4;
        default: return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* result) const override
    {
        switch (hint) {
        case SH_ComboBox_Popup:
        case SH_ScrollBar_Transient: return 0;
        default: return QProxyStyle::styleHint(hint, option, widget, result);
        }
    }

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override
    {
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        return control == CC_ScrollBar && bar ? scrollBarRect(*bar, part)
                                              : QProxyStyle::subControlRect(control, option, part, widget);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        if (control != CC_ScrollBar) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        const bool isActive = option->state & (State_MouseOver | State_Sunken);
        const QColor thumb = Colors::withOpacity(Colors::primaryGray900, isActive ? 0.45F : 0.22F);
        Surface{.fill = thumb, .radius = 3}.draw(
            *painter, subControlRect(control, option, SC_ScrollBarSlider, widget) - all(2));
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        if (element == PE_PanelTipLabel)
            painter->fillRect(option->rect, option->palette.toolTipBase());
        else
            QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

private:
    /// A groove from end to end, without arrows.
    QRect scrollBarRect(const QStyleOptionSlider& bar, SubControl part) const
    {
        const bool isHorizontal = bar.orientation == Qt::Horizontal;
        const int length = isHorizontal ? bar.rect.width() : bar.rect.height();
        const qint64 content = std::max<qint64>(qint64(bar.maximum) - bar.minimum + bar.pageStep, 1);
        const int shortest = pixelMetric(PM_ScrollBarSliderMin, &bar, nullptr);
        const int thumb = std::min(length, std::max(shortest, int(qint64(length) * bar.pageStep / content)));
        const int start = sliderPositionFromValue(bar.minimum, bar.maximum, bar.sliderPosition,
                                                  length - thumb, bar.upsideDown);
        const auto span = [&](int from, int to) {
            return isHorizontal ? QRect(from, 0, to - from, bar.rect.height())
                                : QRect(0, from, bar.rect.width(), to - from);
        };
        switch (part) {
        case SC_ScrollBarGroove: return span(0, length);
        case SC_ScrollBarSubPage: return span(0, start);
        case SC_ScrollBarSlider: return span(start, start + thumb);
        case SC_ScrollBarAddPage: return span(start + thumb, length);
        default: return {};
        }
    }
};

void applyFonts()
{
    QApplication::setFont(Fonts::defaultFont());
    QApplication::setFont(Fonts::smallFont(), "QTipLabel");
}

} // namespace

void applyTheme()
{
    QApplication::setStyle(new Style);
    QApplication::setPalette(lightPalette());
    QToolTip::setPalette(lightPalette());
    QApplication::setWindowIcon(namedIcon("AppIcon_kx"));
    applyFonts();
    appLanguageChanged().subscribe(qApp, applyFonts);
}

} // namespace vantorel
