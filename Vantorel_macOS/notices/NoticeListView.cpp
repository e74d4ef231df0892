#include "notices/NoticeListView.h"

#include "notices/NoticeCaption.h"
#include "notices/NoticeViewModel.h"
#include "support/LayoutMetrics.h"
#include "toolkit/Button.h"
#include "toolkit/Layout.h"
#include "toolkit/Placeholder.h"
#include "toolkit/Progress.h"
#include "toolkit/Text.h"

#include <QPainter>
#include <QStackedLayout>

namespace vantorel {
namespace {

using namespace LayoutMetrics;

class NoticeRow : public Clickable {
public:
    NoticeRow(NoticeViewModel& viewModel, const NoticeItem& notice)
        : Clickable(notice.title, [&viewModel, notice] { viewModel.openNoticeDetailWindow.send(notice); })
        , m_notice(notice)
    {
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setFixedHeight(68);

        const auto showReadMark = [this, &viewModel] {
            m_isUnread = !viewModel.isRead(m_notice);
            setAccessibleDescription(m_isUnread ? localized("notice_unread") : QString());
            update();
        };
        viewModel.readMarksChanged.subscribe(this, showReadMark);
        showReadMark();
    }

protected:
    void paint(QPainter& painter) override
    {
        if (isHovering())
            painter.fillRect(rect(), Colors::listHoverBackgroundColor);

        const QRect line(Inset::huge, 12, width() - Inset::huge - Inset::large, 24);
        if (m_isUnread)
            Surface{.fill = Colors::primaryRed, .radius = 3}.draw(painter, QRectF(17, line.top() + 10, 6, 6));
        drawText(painter, line, m_notice.title, m_isUnread ? TextStyle::Title() : TextStyle::Default());
        drawText(painter, line.translated(0, 22), captionOf(m_notice),
                 {TextStyle::Subtitle().font, Colors::greyTextColor});
        painter.fillRect(0, height() - 1, width(), 1, Colors::primaryGray110);
    }

private:
    NoticeItem m_notice;
    bool m_isUnread = false;
};

QWidget* rowsOf(NoticeViewModel& viewModel)
{
    std::vector<LayoutItem> rows;
    for (const NoticeItem& notice : viewModel.notices.get())
        rows.emplace_back(new NoticeRow(viewModel, notice));
    rows.push_back(stretch());
    return group(column({}, rows));
}

} // namespace

NoticeListView::NoticeListView(NoticeViewModel& viewModel, QWidget* parent)
    : QWidget(parent)
{
    auto* retry = new Button(localized("notice_retry"), ButtonStyle::secondary(),
                             [&viewModel] { viewModel.getLastestNotice(); });
    QScrollArea* list = scrolling(rowsOf(viewModel));
    QWidget* loading = placeholder(new Spinner(IconSize::medium), localized("notice_loading"));
    QWidget* empty = placeholder(nullptr, localized("notice_empty"));
    QWidget* failed = placeholder(nullptr, localized("notice_load_failed"), retry);

    auto* pages = new QStackedLayout(this);
    for (QWidget* page : std::initializer_list<QWidget*>{list, loading, empty, failed})
        pages->addWidget(page);

    // The notices that are known stay in view while the list is fetched anew, and if that fails.
    const auto currentPage = [=, &viewModel]() -> QWidget* {
        if (!viewModel.notices->isEmpty())
            return list;
        if (viewModel.listState.get() == NoticeViewModel::ListState::loading)
            return loading;
        return viewModel.listState.get() == NoticeViewModel::ListState::failed ? failed : empty;
    };
    viewModel.getLastestNotice();
    viewModel.listState.observe(this, [=](auto) { pages->setCurrentWidget(currentPage()); });
    viewModel.notices.changes().subscribe(this, [=, &viewModel](const auto&) {
        list->setWidget(rowsOf(viewModel));
        pages->setCurrentWidget(currentPage());
    });
}

} // namespace vantorel
