#include "Common/Localization.h"
#include "Platform/desktop/Window.h"
#include "downloads/DownloadManagerView.h"
#include "downloads/DownloadViewModel.h"
#include "settings/AppSettingsManager.h"
#include "settings/SettingViewModel.h"
#include "settings/SettingsView.h"
#include "tests/support/RecordingApp.h"
#include "tests/support/ScreenReading.h"
#include "tests/support/TestServer.h"
#include "tests/tray/TrayFixture.h"
#include "tray/FailConflictView.h"

// The program's windows as a screen reader meets them, driven by the keyboard alone.

namespace vantorel::test {
namespace {

using testing::Contains;
using testing::Not;

SyncInfo failure(const QString& name)
{
    SyncInfo report = reportOn(name, SyncStatus::error);
    report.failedReason = "No room";
    return report;
}

SyncInfo conflict(const QString& name)
{
    SyncInfo report = reportOn(name, SyncStatus::completed, SyncTask::Kind::conflict);
    report.task.remoteFile = FileInfo{.name = "theirs.txt", .updateTime = "no time"};
    return report;
}

QList<DownloadedFile> files(const QStringList& names)
{
    QList<DownloadedFile> list;
    for (const QString& name : names)
        list.append({name, name + ".txt", 1024, QDateTime::fromSecsSinceEpoch(0)});
    return list;
}

struct Windows : ScreenReading {
    enum class Kind { settings, failConflict, downloads };

    Windows()
    {
        setAppLanguage("en");
        settingsModel.isLoggedIn.set(true);
        sync.updateReports({}, ReportList(failed), ReportList(conflicted));
        downloads.reload(DownloadedFilesReport{files({"m1", "m2"}), {}, files({"r1"})});
    }

    void open(Kind kind)
    {
        switch (kind) {
        case Kind::settings: return open(new SettingsView(manager.settingsStorage(), settingsModel, app));
        case Kind::failConflict: return open(new FailConflictView(sync));
        case Kind::downloads: return open(new DownloadManagerView(downloads, app));
        }
    }

    void open(QWidget* content)
    {
        window.reset();
        window = std::make_unique<Window>(WindowOptions{.title = "Window"}, content);
        window->bringToFront();
        if (!waitFor([this] { return reader.window("Window").has_value(); }))
            throw std::runtime_error("The window is not on the bus");
        catchUp();
    }

    void catchUp() const { reader.catchUp(window.get()); }

    /// Presses `key`, and answers what the screen reader was told of it.
    QList<Heard> afterPressing(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        reader.clear();
        press(key, modifiers);
        catchUp();
        return reader.heard();
    }

    /// What the focus is on, as the screen reader heard it last: "role name".
    QString focus() const
    {
        const std::optional<Heard> focus = reader.lastFocus();
        return focus ? focus->role + ' ' + focus->name : QString();
    }

    /// Tabs on until the screen reader hears the focus on `name`.
    void tabTo(const QString& name)
    {
        for (int presses = 0; presses < 20; ++presses) {
            afterPressing(Qt::Key_Tab);
            if (reader.lastFocus() && reader.lastFocus()->name == name)
                return;
        }
        throw std::runtime_error("Tab never reaches " + name.toStdString());
    }

    Remote find(const QString& role, const QString& name) const
    {
        const std::optional<Remote> found = reader.find(*reader.window("Window"), role, name);
        if (!found)
            throw std::runtime_error("No " + role.toStdString() + " " + name.toStdString());
        return *found;
    }

    TestServer server;
    RecordingApp app;
    AppSettingsManager manager;
    SettingViewModel settingsModel;
    QList<SyncInfo> failed{failure("a.txt"), failure("b.txt")};
    QList<SyncInfo> conflicted{conflict("c.txt"), conflict("d.txt")};
    SyncViewModel sync;
    DownloadViewModel downloads;
    std::unique_ptr<Window> window;
};

QStringList lines(const QList<Heard>& heard)
{
    QStringList lines;
    for (const Heard& each : heard)
        lines << each.line();
    return lines;
}

TEST_F(Windows, ASwitchedTabIsHeardAsSelected)
{
    using enum Kind;
    // The page says what it holds where its tab does not: a settings page's heading is the tab's name, and a
    // download tab counts its files.
    const struct {
        Kind window;
        QString shown;
        QString chosen;
        QString page;
    } cases[]{
        {settings, "General", "About", {}},
        {failConflict, "Failed", "Conflicts", "Conflicted items: 2"},
        {downloads, "All (3)", "My Drive (2)", {}},
        // The window's model keeps the tab that was chosen last.
        {downloads, "My Drive (2)", "Collaborative drives (0)", "There are no downloaded files here."},
    };
    for (const auto& [kind, shown, chosen, page] : cases) {
        SCOPED_TRACE(chosen.toStdString());
        open(kind);
        tabTo(chosen);
        const QStringList heard = lines(afterPressing(Qt::Key_Space));
        EXPECT_THAT(heard, Contains("object:state-changed:selected 1: page tab " + chosen));
        EXPECT_THAT(heard, Contains("object:state-changed:selected 0: page tab " + shown));
        // A tab is never a check box that was unchecked.
        EXPECT_TRUE(std::ranges::none_of(heard, [](const QString& line) {
            return line.startsWith("object:state-changed:checked 0: page tab");
        })) << heard.join('\n').toStdString();
        EXPECT_EQ(reader.announcements(), page.isEmpty() ? QStringList() : QStringList{page});
        EXPECT_THAT(reader.states(find("page tab", chosen)), Contains("selected"));
        EXPECT_THAT(reader.states(find("page tab", shown)), Not(Contains("selected")));
    }
}

TEST_F(Windows, AListThatTakesTheFocusSaysItsCurrentRowAndDownGoesToTheNext)
{
    using enum Kind;
    const struct {
        Kind window;
        QString tab;
        QString first;
        QString second;
    } cases[]{
        {failConflict, {}, "list item a.txt, No room", "list item b.txt, No room"},
        // A conflict says its file and both versions.
        {failConflict, "Conflicts", "list item c.txt, c.txt 2026-03-09 14:05, theirs.txt",
         "list item d.txt, d.txt 2026-03-09 14:05, theirs.txt"},
        {downloads, {}, "cell m1.txt", "cell m2.txt"},
    };
    for (const auto& [kind, tab, first, second] : cases) {
        SCOPED_TRACE(first.toStdString());
        open(kind);
        if (!tab.isEmpty()) {
            tabTo(tab);
            afterPressing(Qt::Key_Space);
        }
        for (int presses = 0; presses < 8 && !focus().startsWith(first.section(' ', 0, 0)); ++presses)
            afterPressing(Qt::Key_Tab);
        EXPECT_EQ(focus(), first) << said();
        afterPressing(Qt::Key_Down);
        EXPECT_EQ(focus(), second) << said();
    }
}

TEST_F(Windows, APickerSaysItsLabelAndValueAndItsOpenListTheCurrentChoice)
{
    open(Kind::settings);
    const struct {
        QString label;
        QString value;
        QString next;
    } cases[]{
        {"To free up space, make files online-only when they have not been used for a while.", "Never",
         "After 1 day"},
        {"Language", "English", "한국어"},
    };
    for (const auto& [label, value, next] : cases) {
        SCOPED_TRACE(label.toStdString());
        tabTo(value);
        EXPECT_EQ(focus(), "combo box " + value);
        EXPECT_THAT(reader.labels(find("combo box", value)), Contains(label));

        afterPressing(Qt::Key_Down, Qt::AltModifier);
        EXPECT_EQ(focus(), "list item " + value) << said();
        EXPECT_THAT(reader.states(reader.lastFocus()->source), Contains("selected"));
        afterPressing(Qt::Key_Down);
        EXPECT_EQ(focus(), "list item " + next) << said();
        afterPressing(Qt::Key_Escape);
        EXPECT_EQ(focus(), "combo box " + value) << said();
    }

    // A choice is heard as the picker's new value.
    for (int presses = 0; presses < 8 && focus() != "combo box Never"; ++presses)
        afterPressing(Qt::Key_Backtab);
    afterPressing(Qt::Key_Down, Qt::AltModifier);
    afterPressing(Qt::Key_Down);
    afterPressing(Qt::Key_Return);
    EXPECT_EQ(focus(), "combo box After 1 day") << said();
}

TEST_F(Windows, AfterARowIsRemovedTheRowThatTakesItsPlaceIsSaidAndTheKeyboardIsOnItsRow)
{
    open(Kind::failConflict);
    sync.deleteFailedItem.subscribe(window.get(), [this](const QString&) {
        failed.removeFirst();
        sync.updateReports({}, ReportList(failed), ReportList(conflicted));
    });
    tabTo("a.txt, No room");
    afterPressing(Qt::Key_Right);
    EXPECT_THAT(reader.announcements(), Contains("Remove from list"));

    afterPressing(Qt::Key_Return);
    // The question names the file that it is about.
    const std::optional<Remote> question = reader.find(*reader.window("Window"), "dialog");
    ASSERT_TRUE(question);
    EXPECT_EQ(reader.description(*question), "a.txt");
    EXPECT_EQ(focus(), "push button OK");

    afterPressing(Qt::Key_Return);
    ASSERT_EVENTUALLY(failed.size() == 1);
    catchUp();
    EXPECT_EQ(focus(), "list item b.txt, No room") << said();
}

TEST_F(Windows, ADownloadedFileSaysWhetherItIsTicked)
{
    open(Kind::downloads);
    tabTo("m1.txt");
    const Remote row = find("cell", "m1.txt");
    EXPECT_TRUE(reader.description(row).startsWith("Not selected, "))
        << reader.description(row).toStdString();

    const QList<Heard> heard = afterPressing(Qt::Key_Space);
    EXPECT_TRUE(reader.description(row).startsWith("Selected, ")) << reader.description(row).toStdString();
    EXPECT_THAT(reader.states(row), Contains("checked"));
    EXPECT_THAT(lines(heard), Contains("object:property-change:accessible-description 0: cell m1.txt"));
    EXPECT_THAT(reader.announcements(), Contains("1 selected (1.0 KB)"));
}

TEST_F(Windows, AWindowThatClosesSaysNothingOfWhatChangesAsItGoes)
{
    open(Kind::downloads);
    // As the program does: the list is emptied once the window closes.
    window->closed.subscribe(window.get(), [this] { downloads.clear(); });
    tabTo("m1.txt");
    afterPressing(Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(reader.announcements(), QStringList()) << said();
}

} // namespace
} // namespace vantorel::test
