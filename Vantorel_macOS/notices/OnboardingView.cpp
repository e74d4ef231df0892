#include "notices/OnboardingView.h"

#include "Common/Localization.h"
#include "Platform/desktop/Accessibility.h"
#include "support/LayoutMetrics.h"
#include "toolkit/Button.h"
#include "toolkit/Images.h"
#include "toolkit/Label.h"
#include "toolkit/Layout.h"

#include <QShowEvent>
#include <QStackedLayout>

#include <array>

namespace vantorel {
namespace {

using namespace LayoutMetrics;

struct Page {
    const char* image;
    const char* title;
    const char* text;
    const char* button;
    /// Said beneath the text, for someone who works without a mouse.
    const char* keyboardText = nullptr;
};

constexpr std::array kPages{
    Page{"onboarding_folder", "onboarding_folder_title", "onboarding_folder_text", "onboarding_next"},
    Page{"onboarding_tray", "onboarding_tray_title", "onboarding_tray_text", "onboarding_start",
         "onboarding_tray_keyboard"},
};
constexpr int kPageCount = kPages.size();

QWidget* viewOf(const Page& page)
{
    constexpr Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignTop;
    return group(column(
        {}, {
                new ImageView(page.image),
                column({.spacing = Spacing::small, .margins = {Inset::large, Inset::large, Inset::large, 0}},
                       {
                           heading(paragraph(localized(page.title), {Fonts::boldFont(18)}, centred)),
                           paragraph(localized(page.text), {.color = Colors::subTextColor}, centred),
                           page.keyboardText ? paragraph(localized(page.keyboardText),
                                                         {.color = Colors::subTextColor}, centred)
                                             : nullptr,
                       }),
                stretch(),
            }));
}

QLayout* dotsOf(const QStackedLayout* pages)
{
    std::vector<LayoutItem> dots;
    for (int index = 0; index < kPageCount; ++index) {
        auto* dot = sized(new Panel, 8, 8);
        const auto mark = [=](int current) {
            dot->setSurface(
                {.fill = current == index ? Colors::primaryBlue700 : Colors::gray300, .radius = 4});
        };
        QObject::connect(pages, &QStackedLayout::currentChanged, dot, mark);
        mark(0);
        dots.emplace_back(dot);
    }
    return row({.spacing = Spacing::small}, dots);
}

} // namespace

OnboardingView::OnboardingView(QWidget* parent)
    : QWidget(parent)
    , m_pages(new QStackedLayout)
{
    QStackedLayout* const pages = m_pages;
    QWidget* stage = group(pages);
    for (const Page& page : kPages)
        pages->addWidget(viewOf(page));

    auto* back = new Button(localized("onboarding_back"), ButtonStyle::secondary(),
                            [pages] { pages->setCurrentIndex(pages->currentIndex() - 1); });
    auto* next = new Button({}, ButtonStyle::primary(), [this, pages] {
        if (pages->currentIndex() + 1 < kPageCount)
            pages->setCurrentIndex(pages->currentIndex() + 1);
        else
            window()->close();
    });

    // A page whose text runs longer, as it does in some languages, makes the window taller rather than
    // crowding the buttons.
    setFixedWidth(windowSize.width());
    setMinimumHeight(windowSize.height());
    setLayout(column({}, {
                             expanding(stage),
                             row({.spacing = Spacing::small,
                                  .margins = {Inset::large, Spacing::medium, Inset::large, Inset::medium}},
                                 {dotsOf(pages), stretch(), back, next}),
                         }));

    m_next = next;

    const auto showButtons = [=](int index) {
        next->setText(localized(kPages.at(index).button));
        next->setFocus();
        back->setVisible(index > 0);
    };
    connect(pages, &QStackedLayout::currentChanged, next, showButtons);
    connect(pages, &QStackedLayout::currentChanged, this, [this] { announcePage(true); });
    showButtons(0);
}

void OnboardingView::showEvent(QShowEvent* event)
{
    if (!event->spontaneous())
        announcePage(false);
    QWidget::showEvent(event);
}

void OnboardingView::announcePage(bool isTurned)
{
    // The focus stays on the button at the bottom, so nothing else would say what the page says.
    const Page& page = kPages.at(m_pages->currentIndex());
    QStringList spoken{localized(page.title), localized(page.text)};
    if (page.keyboardText)
        spoken << localized(page.keyboardText);
    // The button that the focus is on was renamed as the page turned. Qt 6.4 tells a screen reader that
    // its name changed without the new name, so a screen reader cannot say it: it is said here.
    if (isTurned)
        spoken << m_next->text();
    accessibility::announce(this, spoken.join('\n'));
}

} // namespace vantorel
