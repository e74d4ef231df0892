#include "settings/FAQSettingsPage.h"

#include "Common/DriveWebLink.h"
#include "Common/Localization.h"
#include "Platform/desktop/Workspace.h"
#include "toolkit/Clickable.h"
#include "toolkit/Images.h"
#include "toolkit/Label.h"
#include "toolkit/Layout.h"

#include <array>

namespace vantorel {
namespace {

struct MacFAQItemJP {
    const char* question;
    const char* articlePath;
};

constexpr auto kAllFAQs = std::to_array<MacFAQItemJP>({
    {"IDS_FAQ_SYNC_FOLDER_NOT_VISIBLE", "macos/install/"},
    {"IDS_FAQ_NEW_EXPLORER_SYNC_FAIL", "macos/install/"},
    {"IDS_FAQ_WHERE_IS_SYNC_SETTING", "macos/install/"},
    {"IDS_FAQ_SYNC_IN_PROGRESS_HOW", "macos/tray-menu/"},
    {"IDS_FAQ_FINDER_NO_RESPONSE", "macos/tray-menu/"},
    {"IDS_FAQ_FILE_EXEC_FAIL_AFTER_UPDATE", "macos/install/"},
    {"IDS_FAQ_WHAT_IS_CONTEXT_MENU", "macos/rclickmenu/"},
    {"IDS_FAQ_SYNC_CONFLICT_HOW", "macos/sync-fail-conflict/"},
    {"IDS_FAQ_RESTORE_DELETED_FILE", "macos/delete-restore-files/"},
});

/// Room around a question for its hover highlight; the gaps of the list are measured from its text.
constexpr int kRowPadding = 8;

class FAQQuestionRow : public Clickable {
public:
    explicit FAQQuestionRow(const MacFAQItemJP& item)
        : Clickable(localized(item.question),
                    [item] { Workspace::openWebAddress(QUrl(DriveWebLink::useGuide(item.articlePath))); })
    {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        setLayout(row({.spacing = 12, .margins = all(kRowPadding)},
                      {
                          expanding(paragraph(localized(item.question), {.color = Colors::primaryTextColor})),
                          column({}, {space(4), new ImageView("icon-12-arrow-right"), stretch()}),
                      }));
    }

protected:
    void paint(QPainter& painter) override
    {
        if (isHovering())
            Surface{.fill = Colors::listHoverBackgroundColor, .radius = 4}.draw(painter, rect());
    }
};

} // namespace

FAQSettingsPage::FAQSettingsPage()
{
    // 25 between a question's text and each divider; the text 24 in from the sides and below the header's
    // divider, and 16 above the bottom.
    constexpr int gap = 25;
    auto* const list =
        column({.spacing = gap - kRowPadding,
                .margins = {24 - kRowPadding, 24 - kRowPadding, 24 - kRowPadding, 16 - kRowPadding}},
               {});
    for (const MacFAQItemJP& item : kAllFAQs) {
        if (list->count() > 0)
            list->addLayout(column({.margins = sides(kRowPadding)}, {separator()}));
        list->addWidget(new FAQQuestionRow(item));
    }
    list->addStretch(1);

    QWidget* const header =
        group(row({.margins = {24, 16, 24, 16}},
                  {heading(new Label(localized("IDS_SETTINGS_MENU_FAQ_TITLE"))), stretch()}));
    header->setFixedHeight(75);
    setLayout(column({}, {
                             header,
                             row({.margins = sides(24)}, {separator(Colors::primaryGray120)}),
                             expanding(scrolling(group(list))),
                         }));
}

} // namespace vantorel
