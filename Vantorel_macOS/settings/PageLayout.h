#pragma once

#include "Platform/system/Subject.h"
#include "toolkit/Label.h"
#include "toolkit/Layout.h"

/// What the pages of the settings are put together from.
namespace vantorel::PageLayout {

inline constexpr StackOptions page{.spacing = 10, .margins = all(24)};

/// The title of a section, with the room beneath it.
inline QLayout* title(Label* label)
{
    return column({.margins = {0, 0, 0, 6}}, {heading(label)});
}

inline QLayout* title(const QString& text)
{
    return title(new Label(text, TextStyle::Title()));
}

/// The line between two sections, with the room around it.
inline QLayout* sectionBreak(const QColor& color = Colors::primaryGray120)
{
    return column({.margins = sides(0, 12)}, {separator(color)});
}

/// The layout as a widget that shows only while `state` is `wanted`.
template <class State>
QWidget* shownWhile(const Published<State>& state, State wanted, QLayout* content)
{
    QWidget* const widget = group(content);
    if (state.get() != wanted)
        widget->hide();
    state.changes().subscribe(widget, [=](const State& now) { widget->setVisible(now == wanted); });
    return widget;
}

inline QWidget* shownWhile(const Published<bool>& condition, QLayout* content)
{
    return shownWhile(condition, true, content);
}

} // namespace vantorel::PageLayout
