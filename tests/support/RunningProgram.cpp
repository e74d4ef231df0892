#include "tests/support/RunningProgram.h"

#include "Common/CommonConstants.h"
#include "Common/Localization.h"
#include "Logger/Logger.h"
#include "Platform/system/Defaults.h"
#include "Platform/system/Folders.h"
#include "tests/support/VirtualScreen.h"
#include "toolkit/Images.h"

#include <QDirIterator>

#include <zip.h>

namespace vantorel::test {
namespace {

QByteArray wholeLog()
{
    return readFile(Logger::logFolder() + "/Vantorel.log");
}

/// All the members of a zip archive in a row. Empty for any other file.
QByteArray unzipped(const QString& path)
{
    const std::unique_ptr<zip_t, decltype(&zip_discard)> archive(
        zip_open(QFile::encodeName(path), ZIP_RDONLY, nullptr), &zip_discard);
    QByteArray members;
    zip_stat_t facts;
    for (zip_uint64_t index = 0; archive && zip_stat_index(archive.get(), index, 0, &facts) == 0; ++index) {
        const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> member(
            zip_fopen_index(archive.get(), index, 0), &zip_fclose);
        QByteArray bytes(static_cast<qsizetype>(facts.size), '\0');
        zip_fread(member.get(), bytes.data(), facts.size);
        members += bytes;
    }
    return members;
}

} // namespace

RunningProgram::RunningProgram()
{
    Defaults::shared().set(CommonConstants::isFirstLogin, true);
    Defaults::standard().set(CommonConstants::Onboarding::key(sandbox.account().userId), true);
    Defaults::standard().set("login.account", sandbox.account().userId);
}

RunningProgram::~RunningProgram()
{
    EXPECT_THAT(leaks(), testing::IsEmpty());
    if (process) {
        if (process->isRunning())
            quit();
        expectCleanRecord("after the end");
    }
    if (testing::Test::HasFailure() && std::uncaught_exceptions() == 0)
        std::cout << wholeLog().right(8000).constData();
}

void RunningProgram::launch()
{
    // What the earlier run printed goes with it.
    if (process)
        expectCleanRecord("before the next launch");
    process.reset();
    if (panel)
        panel.emplace();
    m_earlierLog = wholeLog().size();
    // Its temporary files, too, must lie where leaks are looked for.
    const QString temporary = Folders::makePrivate(QDir::home().filePath("tmp"));
    // Another build of it, such as the one unpacked from the package, can be tried in its place.
    const QString program = qEnvironmentVariable("VANTOREL_PROGRAM", VANTOREL_PROGRAM);
    process.emplace(ChildProcess::Command{"env", {"TMPDIR=" + temporary, program}});
    await("the icon", [this] { return !panel || panel->hasItem(); });
}

void RunningProgram::quit()
{
    process->send(SIGTERM);
    expectCleanExit();
}

void RunningProgram::expectCleanExit()
{
    EXPECT_TRUE(waitFor([this] { return !process->isRunning(); }));
    EXPECT_EQ(process->exitCode(), 0) << process->errors().constData();
}

void RunningProgram::expectCleanRecord(const char* when) const
{
    EXPECT_THAT(leaks(), testing::IsEmpty()) << when;
    EXPECT_FALSE(process->errors().contains("Sanitizer")) << process->errors().constData();
}

void RunningProgram::submitSignIn(bool keepLogin)
{
    awaitWindow(localized("IDS_DRIVE_NAME_KX"));
    // The account is filled in, so the password has the focus.
    const VirtualScreen& screen = VirtualScreen::current();
    screen.type(sandbox.account().password + (keepLogin ? "\t " : ""));
    screen.press("Return");
}

void RunningProgram::signIn(bool keepLogin)
{
    if (!VirtualScreen::current().windowTitles().contains(localized("IDS_DRIVE_NAME_KX")))
        choose(localized("ID_TRAY_LOGIN_PLUMWICK"));
    submitSignIn(keepLogin);
    awaitSignedIn();
}

void RunningProgram::awaitSignedIn()
{
    await("the sign-in", [this] {
        const QString lines = log();
        return lines.lastIndexOf("User login success") > lines.lastIndexOf("runLogout");
    });
    await("the push channel", [this] { return sandbox.isPushConnected(); });
}

QString RunningProgram::icon()
{
    const QImage shown = panel->icon();
    for (const QFileInfo& file : QDir(":/images").entryInfoList({"tray_*"})) {
        const QImage image = namedIcon(file.baseName()).pixmap(shown.size(), 1.0).toImage();
        if (image.convertedTo(shown.format()) == shown)
            return file.baseName();
    }
    return {};
}

void RunningProgram::awaitIcon(const QString& namePrefix)
{
    await(namePrefix, [&] { return panel->hasItem() && icon().startsWith(namePrefix); });
}

std::optional<int> RunningProgram::findEntry(const QString& text)
{
    for (const auto& [id, properties] : panel->menu()) {
        if (properties.value("label") == text && properties.value("enabled", true).toBool())
            return id;
    }
    return std::nullopt;
}

void RunningProgram::choose(const QString& entry)
{
    // A menu that changes under a click gives its entries fresh ids and drops the click, as it would a
    // person's, who then clicks again.
    for (int attempt = 0; attempt < 5; ++attempt) {
        std::optional<int> id;
        uint seen = 0;
        await("the entry " + entry, [&] {
            seen = panel->menuRevision();
            return (id = findEntry(entry)).has_value();
        });
        panel->choose(*id);
        try {
            if (panel->menuRevision() == seen || !findEntry(entry))
                return;
        } catch (const std::runtime_error&) {
            return; // The action ended the program.
        }
    }
}

void RunningProgram::awaitWindow(const QString& title)
{
    await("the window " + title, [&] {
        const VirtualScreen& screen = VirtualScreen::current();
        return screen.activeWindowTitle() == title && screen.isActiveWindowFocused();
    });
}

QString RunningProgram::log() const
{
    return QString::fromUtf8(wholeLog().mid(m_earlierLog));
}

void RunningProgram::await(const QString& what, const std::function<bool()>& condition,
                           std::chrono::milliseconds limit) const
{
    bool holds = false;
    if (!waitFor([&] { return (holds = condition()) || !process->isRunning(); }, limit) || !holds)
        throw Error("Gave up waiting for " + what + ". " + process->errors() + log().right(4000));
}

QStringList RunningProgram::leaks() const
{
    const sandbox::Layout& layout = sandbox.layout();
    QMap<QString, QByteArray> places;
    for (QDirIterator files(QDir::homePath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
         files.hasNext();) {
        const QString path = files.next();
        const bool isOfTheSandbox = path.startsWith(layout.folder()) && !path.startsWith(layout.home())
                                    && !path.startsWith(layout.logArchives());
        if (!isOfTheSandbox && !path.contains("/.local/share/keyrings/"))
            places[path] = readFile(path) + unzipped(path);
    }
    if (process) {
        places["output"] = process->output() + process->errors();
        for (const QString name : {"cmdline", "environ"})
            places[name] = readFile(QString("/proc/%1/%2").arg(process->pid()).arg(name));
    }

    QByteArrayList secrets = readFile(layout.issuedSecrets()).split('\n');
    secrets.removeAll("");
    for (const sandbox::Account& account : sandbox.manifest().accounts)
        secrets << account.password.toUtf8();
    places.removeIf([&](const auto& place) {
        return std::ranges::none_of(secrets, [&](const auto& secret) { return place->contains(secret); });
    });
    return places.keys();
}

} // namespace vantorel::test
