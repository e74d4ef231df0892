#include "notices/NoticeDetailView.h"

#include "notices/NoticeCaption.h"
#include "notices/NoticeViewModel.h"
#include "support/LayoutMetrics.h"
#include "toolkit/Button.h"
#include "toolkit/Label.h"
#include "toolkit/Layout.h"

#include <QPlainTextEdit>

namespace vantorel {
namespace {

using namespace LayoutMetrics;

QWidget* bodyOf(const NoticeItem& notice)
{
    const TextStyle style = TextStyle::Default();
    auto* body = new QPlainTextEdit(notice.body);
    body->setReadOnly(true);
    body->setTextInteractionFlags(Qt::TextSelectableByMouse);
    body->setContextMenuPolicy(Qt::NoContextMenu); // Qt would word it in English.
    body->setFrameShape(QFrame::NoFrame);
    body->setAccessibleName(notice.title);
    body->setFont(style.font);
    body->document()->setDocumentMargin(0);

    QPalette palette = body->palette();
    palette.setColor(QPalette::Text, style.color);
    palette.setColor(QPalette::Base, Colors::backgroundColor);
    body->setPalette(palette);
    return body;
}

} // namespace

NoticeDetailView::NoticeDetailView(NoticeViewModel& viewModel, const NoticeItem& noticeItem, QWidget* parent)
    : QWidget(parent)
{
    auto* title = heading(new Label(noticeItem.title, {Fonts::boldFont(18)}, {.maxLines = 3}));
    auto* caption = new Label(captionOf(noticeItem), {TextStyle::Subtitle().font, Colors::greyTextColor});
    auto* close =
        new Button(localized("IDS_BTN_TEXT_CLOSE"), ButtonStyle::secondary(), [this] { window()->close(); });

    Button* updateNow = nullptr;
    if (NoticeViewModel::offersUpdate(noticeItem)) {
        updateNow =
            new Button(localized("bt_update_now"), ButtonStyle::primary(), [this, &viewModel, noticeItem] {
                window()->close();
                viewModel.update(noticeItem);
            });
    }

    setLayout(column({.spacing = Spacing::medium, .margins = all(Inset::large)},
                     {
                         column({.spacing = Spacing::tiny}, {title, caption}),
                         separator(),
                         expanding(bodyOf(noticeItem)),
                         row({.spacing = Spacing::small}, {stretch(), close, updateNow}),
                     }));
}

} // namespace vantorel
