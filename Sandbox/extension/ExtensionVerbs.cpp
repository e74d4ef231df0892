#include "Common/NotificationName.h"
#include "Platform/system/DistributedNotifications.h"
#include "Sandbox/extension/Extension.h"

namespace vantorel::sandbox {

Task<QString> Extension::carryOut(QString verb, QStringList arguments)
{
    const QString first = arguments.value(0);
    if (verb == "notify") {
        DistributedNotifications::shared().post(first, arguments.value(1));
        co_return {};
    }

    const Account account = m_manifest.account(login().userId).value_or(Account());
    if (verb == "alert")
        co_return co_await ask(first,
                               arguments.value(1, "The folder “Launch plan” is shared with 4 people."));
    if (verb == "event")
        reportEvent(decode<DriveAction>(first), arguments.value(1, "Launch plan"), arguments.value(2));
    else if (verb == "action")
        chooseAction(account, first, arguments.value(1, "/Launch plan"));
    else
        host().logoutSession();
    co_return {};
}

void Extension::reportEvent(DriveAction action, const QString& name, const QString& variant)
{
    const auto colleague = std::ranges::find_if(
        m_manifest.accounts, [this](const Account& account) { return account.userId != login().userId; });
    DriveEvent event{.action = action,
                     .itemName = name,
                     .itemType = name.contains('.') ? "FILE" : "FOLDER",
                     .itemKey = kSharedFolders + name,
                     .folderName = "Design team",
                     .shareName = name,
                     .ownerId = colleague->userId,
                     .ownerNickname = colleague->name,
                     .wuserNickname = colleague->name,
                     .pwuserNickname = "Aiko Sato",
                     .isSilent = variant == "silent"};
    if (variant == "own")
        event.ownerId = login().userId;
    else if (variant == "anonymous")
        event.ownerNickname.reset();
    else if (variant == "keyless")
        event.itemKey.reset();
    host().deliverSystemNotification(event);
}

void Extension::chooseAction(const Account& account, const QString& action, const QString& itemId)
{
    const bool takesList = action == "sendEmail" || action == "fileLockInfo";
    const QString target = takesList ? QString::fromUtf8(toJson(QStringList{itemId})) : itemId;
    distributed(NotificationName::openWeb,
                QStringList{account.userKey, "com.vantorel.action." + action, target}.join('$'));
}

Task<QString> Extension::ask(QString kind, QString text)
{
    AlertRequest request{.message = "Delete this folder?",
                         .information = text,
                         .alertStyle = AlertStyle::warning,
                         .primaryButtonText = "Delete"};
    if (kind == "question") {
        request.secondaryButtonText = "Keep";
        co_return co_await host().showAlert(request) ? "confirmed" : "declined";
    }
    request.suppressionTitle = "Don’t ask again";
    const SuppressionAnswer answer = co_await host().showAlertWithSuppression(request);
    co_return QString(answer.confirmed ? "confirmed" : "declined")
        + (answer.suppressed ? ", suppressed" : "");
}

} // namespace vantorel::sandbox
