#pragma once

#include "Common/DownloadedFilesReport.h"
#include "Platform/system/Subject.h"

#include <QSet>

namespace vantorel {

enum class DownloadTab { all, myDrive, collaboDrive, messageRoom };

/// The files that are kept on this computer, and the user's choice of those to make online-only.
class DownloadViewModel {
public:
    /// Shows the report and ends `isLoading`. Files that are still there stay checked.
    void reload(const DownloadedFilesReport& report);
    /// Ends `isLoading` with an error in place of the list.
    void showLoadFailure();
    /// Forgets the files and the choice; for when the window has closed.
    void clear();

    void showConversionResult(const ConversionSummary& summary);

    qsizetype count(DownloadTab of) const;
    QString tabTitle(DownloadTab of) const;
    DownloadTab tab() const { return m_tab; }
    /// Drops the choice, so that nothing is ever converted that the user cannot see.
    void selectTab(DownloadTab tab);

    // Rows are those of the current tab.
    const DownloadedFile& file(qsizetype row) const;
    bool isChecked(qsizetype row) const;
    void toggle(qsizetype row);
    /// Checks every row, or none if all are checked.
    void toggleAll();
    bool areAllChecked() const;
    qsizetype checkedCount() const { return m_checked.size(); }
    qint64 checkedSize() const;

    /// Sends the checked files to `convertItemsPublisher`.
    void convertCheckedItems();

    bool didLoadFail() const { return m_didLoadFail; }

    Published<bool> isLoading;
    /// The text of a result popup to show.
    Subject<QString> convertingResultInfo;
    Subject<> itemsChanged;
    Subject<> selectionChanged;

    /// The `localId` of each file that the user confirmed to make online-only.
    Subject<QStringList> convertItemsPublisher;

private:
    void show(DownloadedFilesReport report, bool didLoadFail);

    DownloadedFilesReport m_report;
    DownloadTab m_tab = DownloadTab::all;
    QSet<QString> m_checked;
    bool m_didLoadFail = false;
};

} // namespace vantorel
