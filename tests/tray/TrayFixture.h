#pragma once

#include "Common/Localization.h"
#include "Networker/OblenBoxAPIError.h"
#include "QXLogin/SSOLogin.h"
#include "status/AccessRestrictionManager.h"
#include "status/SyncViewModel.h"
#include "tests/support/RecordingApp.h"
#include "tests/support/Testing.h"
#include "tests/support/UrlRecorder.h"
#include "tests/support/Widgets.h"

#include <QHelpEvent>
#include <QListView>
#include <QTextDocumentFragment>
#include <QToolTip>

namespace vantorel::test {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;
using Kind = AppStatus::Kind;

inline LoginInfo loginOf(const QString& userID, const QString& location = "kr1")
{
    return {.user = {"Ada", userID},
            .cookies = {"SESSION=secret-cookie; Secure", "OBLEN_TE_LOC=" + location}};
}

/// A report on "/docs/<name>".
inline SyncInfo reportOn(const QString& name, SyncStatus status, SyncTask::Kind kind = SyncTask::Kind::upload)
{
    static qint64 lastKey = 0;
    const FileInfo file{"/docs/" + name, "/docs", name, "2026-03-09T14:05:00"};
    return {.reportKey = ++lastKey,
            .syncStatus = status,
            .task = {kind, name, file, kind == SyncTask::Kind::conflict ? std::optional(file) : std::nullopt},
            .filename = name,
            .reportDate = QDateTime::currentDateTimeUtc()};
}

inline void restrictAccess(const QString& address = "203.0.113.7")
{
    AccessRestrictionManager::shared().setIPRestricted(OblenBoxAPIError::ipRestrict(address));
}

inline QListView* visibleList(const QWidget* view)
{
    const auto lists = view->findChildren<QListView*>();
    const auto found = std::ranges::find_if(lists, &QWidget::isVisible);
    return found == lists.end() ? nullptr : *found;
}

inline QString spokenRow(const QListView* list, int row)
{
    return list->model()->index(row, 0).data(Qt::AccessibleTextRole).toString();
}

/// `offset` counts from the row's top left corner.
inline QPoint pointIn(const QListView* list, int row, QPoint offset)
{
    return list->visualRect(list->model()->index(row, 0)).topLeft() + offset;
}

/// With the first click, which `QTest::mouseDClick` leaves out.
inline void doubleClick(const QListView* list, QPoint point)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, point);
    settle();
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, point);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, point);
}

/// As the user reads it, without its line breaks.
inline QString toolTipAt(const QListView* list, QPoint point)
{
    QHelpEvent event(QEvent::ToolTip, point, list->viewport()->mapToGlobal(point));
    QCoreApplication::sendEvent(list->viewport(), &event);
    return QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText().remove('\n');
}

struct TrayFixture : testing::Test {
    void signIn(const LoginInfo& login = loginOf("ada"))
    {
        SSOLogin::shared().loginInfo.set(login);
        SyncDomains::add(login.domain());
        viewModel.isLoggedIn.set(true);
        viewModel.user.set(login.user);
        settle();
    }

    /// Each send adds `name` to `sent`.
    void record(const Subject<>& subject, const QString& name)
    {
        subject.subscribe(&viewModel, [this, name] { sent << name; });
    }

    /// What the file manager is given; without one on the bus, that is the folder around the item.
    static QString folderUrl(const QString& path = {})
    {
        return QUrl::fromLocalFile(loginOf("ada").domain().folder() + path).toEncoded();
    }

    UrlRecorder desktop;
    RecordingApp app;
    QStringList sent;
    SyncViewModel viewModel;
};

} // namespace vantorel::test
