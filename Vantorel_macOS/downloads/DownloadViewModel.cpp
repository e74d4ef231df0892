#include "downloads/DownloadViewModel.h"

#include "Common/Localization.h"

#include <algorithm>
#include <array>
#include <ranges>

namespace vantorel {
namespace {

constexpr std::array kTabTitles{"download_tab_all", "download_tab_my_drive", "download_tab_collabo_drive",
                                "download_tab_message_room"};

} // namespace

void DownloadViewModel::reload(const DownloadedFilesReport& report)
{
    show(report, false);
}

void DownloadViewModel::showLoadFailure()
{
    show({}, true);
}

void DownloadViewModel::clear()
{
    m_tab = DownloadTab::all;
    show({}, false);
}

void DownloadViewModel::show(DownloadedFilesReport report, bool didLoadFail)
{
    m_report = std::move(report);
    m_didLoadFail = didLoadFail;

    const QSet<QString> earlier = std::exchange(m_checked, {});
    for (qsizetype row = 0; row < count(m_tab); ++row) {
        if (earlier.contains(file(row).localId))
            m_checked.insert(file(row).localId);
    }

    itemsChanged.send();
    selectionChanged.send();
    isLoading.set(false);
}

void DownloadViewModel::showConversionResult(const ConversionSummary& summary)
{
    convertingResultInfo.send(localized("ALERT_CHANGE_ONLINE_DONE", summary.succeeded, summary.failed));
}

qsizetype DownloadViewModel::count(DownloadTab of) const
{
    switch (of) {
    case DownloadTab::myDrive: return m_report.myDrive.size();
    case DownloadTab::collaboDrive: return m_report.collaboDrive.size();
    case DownloadTab::messageRoom: return m_report.messageRoom.size();
    case DownloadTab::all: break;
    }
    return m_report.myDrive.size() + m_report.collaboDrive.size() + m_report.messageRoom.size();
}

QString DownloadViewModel::tabTitle(DownloadTab of) const
{
    return localized(kTabTitles.at(static_cast<std::size_t>(of)), count(of));
}

void DownloadViewModel::selectTab(DownloadTab tab)
{
    if (std::exchange(m_tab, tab) == tab)
        return;
    m_checked.clear();
    itemsChanged.send();
    selectionChanged.send();
}

const DownloadedFile& DownloadViewModel::file(qsizetype row) const
{
    switch (m_tab) {
    case DownloadTab::myDrive: return m_report.myDrive[row];
    case DownloadTab::collaboDrive: return m_report.collaboDrive[row];
    case DownloadTab::messageRoom: return m_report.messageRoom[row];
    case DownloadTab::all: break;
    }
    if (row < m_report.myDrive.size())
        return m_report.myDrive[row];
    row -= m_report.myDrive.size();
    if (row < m_report.collaboDrive.size())
        return m_report.collaboDrive[row];
    return m_report.messageRoom[row - m_report.collaboDrive.size()];
}

bool DownloadViewModel::isChecked(qsizetype row) const
{
    return m_checked.contains(file(row).localId);
}

void DownloadViewModel::toggle(qsizetype row)
{
    if (!m_checked.remove(file(row).localId))
        m_checked.insert(file(row).localId);
    selectionChanged.send();
}

bool DownloadViewModel::areAllChecked() const
{
    return !m_checked.isEmpty()
           && std::ranges::all_of(std::views::iota(qsizetype{0}, count(m_tab)),
                                  [this](qsizetype row) { return isChecked(row); });
}

void DownloadViewModel::toggleAll()
{
    if (areAllChecked()) {
        m_checked.clear();
    } else {
        for (qsizetype row = 0; row < count(m_tab); ++row)
            m_checked.insert(file(row).localId);
    }
    selectionChanged.send();
}

qint64 DownloadViewModel::checkedSize() const
{
    qint64 size = 0;
    for (qsizetype row = 0; row < count(m_tab); ++row)
        size += isChecked(row) ? file(row).size : 0;
    return size;
}

void DownloadViewModel::convertCheckedItems()
{
    if (m_checked.isEmpty())
        return;
    const QStringList identifiers = std::exchange(m_checked, {}).values();
    selectionChanged.send();
    convertItemsPublisher.send(identifiers);
}

} // namespace vantorel
