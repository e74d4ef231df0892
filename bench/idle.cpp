#include "bench/Desktop.h"
#include "bench/Figure.h"
#include "bench/Process.h"
#include "tests/support/BusPeers.h"
#include "tests/support/RunningProgram.h"
#include "tests/support/VirtualScreen.h"

#include <QApplication>
#include <QDir>

#include <thread>

namespace {

using namespace std::chrono_literals;
using namespace vantorel;
using namespace vantorel::bench;
using namespace vantorel::test;

void awaitDocked(bool isDocked)
{
    blockUntil([&] { return VirtualScreen::current().dockedIcon().isNull() != isDocked; },
               [] { return "The panel did not change"; });
}

double millisecondsToDock(const QString& program)
{
    awaitDocked(false);
    std::optional<ChildProcess> process;
    return milliseconds([&] {
        process.emplace(ChildProcess::Command{program});
        awaitDocked(true);
    });
}

/// Of all the process's threads.
qint64 contextSwitches(pid_t pid)
{
    qint64 sum = 0;
    for (const QFileInfo& thread :
         QDir(QString("/proc/%1/task").arg(pid)).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
        sum += procFigure(thread.filePath() + "/status", "\nvoluntary_ctxt_switches");
    return sum;
}

} // namespace

int main(int argc, char** argv)
{
    const Desktop desktop(argc, argv);
    const Keyring keyring;
    const NotificationDaemon notifications;

    // From here on this is a returning user, who is signed in automatically.
    RunningProgram program;
    program.launch();
    program.signIn(true);
    program.quit();
    program.panel.reset();
    const Panel panel;

    const double bareStart = median(15, [] { return millisecondsToDock(BARE_PROGRAM); });
    const double start = median(15, [] { return millisecondsToDock(VANTOREL_PROGRAM); });
    report("start", start, "ms");
    report("start_ratio", start / bareStart, "x");

    // The bare program idles beside ours and is measured at the same moment: most of either is shared
    // libraries, whose pages are charged in shares to whoever maps them at the time.
    awaitDocked(false);
    const ChildProcess bare({BARE_PROGRAM});
    awaitDocked(true);
    program.launch();
    program.awaitSignedIn();
    // By then the threads and connections of the sign-in have been let go.
    std::this_thread::sleep_for(140s);
    const pid_t pid = program.process->pid();
    const qint64 switches = contextSwitches(pid);
    std::this_thread::sleep_for(120s);
    report("idle_wakeups", static_cast<double>(contextSwitches(pid) - switches) / 2, "1/min");
    const double memory = pssMebibytes(pid);
    report("idle_memory", memory, "MiB");
    report("idle_memory_ratio", memory / pssMebibytes(bare.pid()), "x");
}
