#include "toolkit/CommonErrorView.h"

#include "Platform/desktop/Accessibility.h"
#include "toolkit/Button.h"

#include <QShowEvent>

namespace vantorel {

CommonErrorView::CommonErrorView(const ErrorViewModel& viewModel)
    : Panel({.fill = Colors::primaryWhite})
    , m_subtitle(new Label({}, {.color = Colors::primaryGray700},
                           {.maxLines = 12, .alignment = Qt::AlignCenter, .lineSpacing = 4}))
{
    // Both are plain: an outline, or a text, that stays as it is under the pointer.
    ButtonStyle mainStyle = ButtonStyle::secondary();
    mainStyle.surface.fill = Colors::clear;
    mainStyle.padding = sides(32, 12);
    mainStyle.showsHover = false;
    ButtonStyle linkStyle = ButtonStyle::link({.color = Colors::primaryBlue700}, "arrow.left");
    linkStyle.showsHover = false;
    auto* mainButton =
        new ThrottledButton(1500ms, viewModel.mainButtonTitle, mainStyle, viewModel.mainButtonAction);
    auto* bottomLink = new Button(viewModel.bottomButtonTitle, linkStyle, viewModel.bottomButtonAction);

    setFixedSize(windowSize);
    setLayout(column({.spacing = 16, .margins = {24, 0, 24, 40}},
                     {
                         stretch(),
                         heading(new Label(viewModel.title, TextStyle::Heading(),
                                           {.maxLines = 3, .alignment = Qt::AlignCenter})),
                         m_subtitle,
                         space(24),
                         aligned(mainButton, Qt::AlignHCenter),
                         stretch(),
                         aligned(bottomLink, Qt::AlignHCenter),
                     }));
    setSubtitle(viewModel.subtitle);
}

void CommonErrorView::setSubtitle(const QStringList& subtitle)
{
    const QString text = subtitle.join('\n');
    if (text == m_subtitle->text())
        return;
    m_subtitle->setText(text);
    if (isVisible())
        accessibility::announce(this, text);
}

void CommonErrorView::showEvent(QShowEvent* event)
{
    // The focus lands on the main button, and a screen reader would say the window's name and the button's,
    // never why the window is there.
    if (!event->spontaneous())
        accessibility::announce(this, m_subtitle->text());
    Panel::showEvent(event);
}

} // namespace vantorel
