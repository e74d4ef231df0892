#include "tests/tour/ClippedTexts.h"

#include "Common/Localization.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPaintEngine>
#include <QPainter>
#include <QRegularExpression>

namespace vantorel::test {
namespace {

constexpr QChar kEllipsis = u'…';

/// A run of text as a widget drew it, and the part of the widget where it could be seen.
struct DrawnText {
    QString text;
    QRectF box;
    QRectF room;
};

/// Paints nothing, and notes where each run of text went: what a widget draws alone, without its children.
class TextRecorder : public QPaintDevice, private QPaintEngine {
public:
    explicit TextRecorder(QWidget* widget)
        : QPaintEngine(AllFeatures)
        , m_widget(widget)
    {
        widget->render(this, {}, {}, {});
    }

    QPaintEngine* paintEngine() const override { return const_cast<TextRecorder*>(this); }

    QList<DrawnText> texts;

private:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return m_widget->width();
        case PdmHeight: return m_widget->height();
        case PdmWidthMM: return m_widget->widthMM();
        case PdmHeightMM: return m_widget->heightMM();
        case PdmDpiX: return m_widget->logicalDpiX();
        case PdmDpiY: return m_widget->logicalDpiY();
        case PdmPhysicalDpiX: return m_widget->physicalDpiX();
        case PdmPhysicalDpiY: return m_widget->physicalDpiY();
        case PdmDevicePixelRatio: return int(m_widget->devicePixelRatio());
        case PdmDevicePixelRatioScaled:
            return qRound(m_widget->devicePixelRatio() * devicePixelRatioFScale());
        case PdmNumColors: return 0;
        case PdmDepth: return 32;
        }
        return 0;
    }

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}

    void drawTextItem(const QPointF& baseline, const QTextItem& item) override
    {
        // Into the widget's own coordinates, which are the device's pixels only at a scale of 1.
        const qreal scale = m_widget->devicePixelRatio();
        const QTransform toWidget =
            painter()->deviceTransform() * QTransform::fromScale(1 / scale, 1 / scale);
        QRectF room(0, 0, m_widget->width(), m_widget->height());
        if (painter()->hasClipping())
            room &= toWidget.mapRect(painter()->clipBoundingRect());
        // Only the lower half of the ascent counts: a script drawn in a taller font than ours overhangs its
        // line.
        texts.append({item.text(),
                      toWidget.mapRect(QRectF(baseline.x(), baseline.y() - item.ascent() / 2, item.width(),
                                              item.ascent() / 2)),
                      room});
    }

    QWidget* m_widget;
};

/// Each text of the string tables in the app language, with anything in place of its arguments.
QList<QRegularExpression> localizedTexts()
{
    static const QRegularExpression argument(R"(%[1-9]|\{\{\w+\}\}|\\n)");
    QList<QRegularExpression> patterns;
    for (QDirIterator tables(":/strings"); tables.hasNext();) {
        QFile file(tables.next());
        file.open(QIODevice::ReadOnly);
        for (const QJsonValue row : QJsonDocument::fromJson(file.readAll()).object()) {
            const QJsonObject translations = row.toObject();
            const QString text =
                translations[translations.contains(appLanguage()) ? appLanguage() : "en"].toString();
            QStringList parts;
            for (const QString& part : text.split(argument))
                parts << QRegularExpression::escape(part);
            patterns << QRegularExpression(QRegularExpression::anchoredPattern(parts.join(".*")),
                                           QRegularExpression::DotMatchesEverythingOption);
        }
    }
    return patterns;
}

QString textOf(const QWidget* widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    return {};
}

/// The part of the widget that its parents leave to be seen, short of a list that scrolls.
QRectF visibleRoom(const QWidget* widget)
{
    QRect room = widget->rect();
    for (const QWidget* child = widget; !child->isWindow(); child = child->parentWidget()) {
        const QWidget* parent = child->parentWidget();
        const auto* list = qobject_cast<const QAbstractScrollArea*>(parent->parentWidget());
        if (list && list->viewport() == parent)
            break;
        room &= QRect(widget->mapFrom(parent, QPoint()), parent->size());
    }
    return room;
}

bool isClipped(QWidget* widget, const QString& text)
{
    const TextRecorder recorder(widget);
    const QRectF room = visibleRoom(widget);
    QString drawn;
    for (const DrawnText& run : recorder.texts) {
        drawn += run.text;
        if (!(run.room & room).adjusted(-1, -1, 1, 1).contains(run.box))
            return true;
    }
    return drawn.count(kEllipsis) > text.count(kEllipsis);
}

} // namespace

bool isLocalized(const QString& text)
{
    static const QList<QRegularExpression> patterns = localizedTexts();
    return !text.isEmpty() && std::ranges::any_of(patterns, [&](const QRegularExpression& pattern) {
        return pattern.match(text).hasMatch();
    });
}

QStringList clippedTexts(const QWidget* window)
{
    QStringList clipped;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        const QString text = textOf(widget);
        if (widget->isVisible() && isLocalized(text) && isClipped(widget, text))
            clipped << text;
    }
    return clipped;
}

} // namespace vantorel::test
