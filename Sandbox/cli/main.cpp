#include "Sandbox/cli/Supervisor.h"

#include <QCoreApplication>

#include <iostream>

using namespace vantorel;
using namespace vantorel::sandbox;

namespace {

constexpr auto kUsage = R"(Usage: vantorel-sandbox up FOLDER
           Runs a drive service, a push broker and a sync extension until it is killed.
       vantorel-sandbox in FOLDER VERB [ARGUMENT...]
       scripts/sandbox VERB [ARGUMENT...]
           Makes something happen in it, to the account that signed in last.

Verbs:
)";

Task<> runAndQuit(Manifest manifest, QStringList verbAndArguments)
{
    int status = EXIT_SUCCESS;
    try {
        if (const QString answer = co_await runVerb(manifest, verbAndArguments); !answer.isEmpty())
            print(answer);
    } catch (const Error& error) {
        std::cerr << error.what() << '\n';
        status = EXIT_FAILURE;
    }
    post(qApp, [status] { QCoreApplication::exit(status); });
}

int run(const QStringList& words)
{
    if (words.size() == 2 && words[0] == "up") {
        const Supervisor supervisor(words[1]);
        print(supervisor.info() + "\n\n" + kReady);
        return QCoreApplication::exec();
    }
    if (words.size() > 2 && words[0] == "in" && words[2] != "help") {
        TaskScope scope;
        scope.launch(runAndQuit(Layout(words[1]).manifest(), words.mid(2)));
        return QCoreApplication::exec();
    }
    print(kUsage + verbHelp());
    return words.contains("help") ? EXIT_SUCCESS : EXIT_FAILURE;
}

} // namespace

int main(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    return guardedMain([] { return run(QCoreApplication::arguments().mid(1)); });
}
