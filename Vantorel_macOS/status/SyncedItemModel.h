#pragma once

#include "status/ReportList.h"

#include <variant>

namespace vantorel {

/// One row of the recent, the failed or the conflicted items.
struct SyncedItemModel {
    struct Failed {
        /// Empty if the extension gave none.
        QString reason;
        std::optional<QString> helpURL;
    };
    struct Conflicted {
        FileInfo local;
        FileInfo remote;
    };
    struct Success {};
    using SyncedItemState = std::variant<Success, Failed, Conflicted>;

    /// The row's identity.
    qint64 reportKey = 0;
    QString name;
    /// "FOLDER", or the extension of the file's name.
    QString itemType;
    SyncStatus syncedStatus = SyncStatus::synchronizing;
    QDateTime syncedDate;
    /// The name of the status icon.
    QString syncedImg;
    int progress = 0;
    std::optional<QString> localId;
    std::optional<QString> parentLocalId;
    SyncedItemState syncedItemState;
    /// The work was an upload, however it went.
    bool isUploadFailure = false;

    static SyncedItemModel makeSyncedItem(const SyncInfo& report);

    /// Compares the key, the status, the progress, the date and the name.
    bool operator==(const SyncedItemModel& other) const;

    bool isInProgress() const;
    bool isFailure() const;
    /// The name of the file type's icon.
    QString fileExtension() const;
    /// In English, whatever the app language is.
    QString statusText() const;
    QString relativeTimeText() const;

    /// Shows an item of the signed-in user's drive in the file manager.
    static void revealInFinder(const QString& identifier);
};

/// The rows of a list of any length. Each is made when it is asked for, and a copy costs nothing.
class SyncedItemList {
public:
    SyncedItemList() = default;
    explicit SyncedItemList(ReportList reports)
        : m_reports(std::move(reports))
    {}

    qsizetype size() const { return m_reports.size(); }
    bool isEmpty() const { return m_reports.isEmpty(); }
    SyncedItemModel at(qsizetype index) const { return SyncedItemModel::makeSyncedItem(m_reports.at(index)); }

    /// The items for which `isKept` holds, in their order.
    template <typename Predicate>
    SyncedItemList filtered(Predicate isKept) const
    {
        QList<SyncInfo> kept;
        for (qsizetype index = 0; index < size(); ++index) {
            if (isKept(at(index)))
                kept.append(m_reports.at(index));
        }
        return SyncedItemList(ReportList(kept));
    }

    /// True if this is an unchanged copy of `other`: a view that shows one need not reload for the other.
    bool isSharedWith(const SyncedItemList& other) const { return m_reports.isSharedWith(other.m_reports); }

private:
    ReportList m_reports;
};

} // namespace vantorel
