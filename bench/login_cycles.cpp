#include "bench/Desktop.h"
#include "bench/Figure.h"
#include "bench/Process.h"
#include "tests/support/RunningApp.h"

int main(int argc, char** argv)
{
    using namespace vantorel;
    const bench::Desktop desktop(argc, argv);

    test::RunningApp running;
    running.skipIntroductions();
    running.launch();
    const auto memoryAfter = [&](int cycles) {
        for (int cycle = 0; cycle < cycles; ++cycle) {
            running.signIn();
            running.choose(PopoverAction::logout);
            test::await("the sign-out",
                        [&] { return running.isSignedOut() && !running.sandbox.isPushConnected(); });
        }
        return bench::pssMebibytes(QCoreApplication::applicationPid());
    };
    const double early = memoryAfter(20);
    bench::report("login_cycle_growth", memoryAfter(180) / early, "x");
}
