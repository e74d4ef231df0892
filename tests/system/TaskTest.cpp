#include "Platform/system/Error.h"
#include "Platform/system/Scheduler.h"
#include "Platform/system/Stream.h"
#include "tests/support/Testing.h"

#include <QScopeGuard>

namespace vantorel::test {
namespace {

using testing::ElementsAre;

class TaskTest : public testing::Test {
protected:
    TaskTest() { Scheduler::shared().freeze(); }

    Task<> inner(Deferred<> gate)
    {
        const auto cleanup = qScopeGuard([this] { steps << "released"; });
        co_await gate;
        steps << "inner";
    }

    Task<> outer(Deferred<> gate)
    {
        co_await inner(gate);
        steps << "outer";
    }

    Task<> cancelOwnScope()
    {
        co_await sleepFor(1s);
        scope.cancelAll();
        steps << "ran on";
        co_await outer({});
        steps << "never";
    }

    QStringList steps;
    TaskScope scope;
};

TEST_F(TaskTest, ResumesFromTheEventLoop)
{
    const Deferred<> gate;
    scope.launch(outer(gate));
    gate.resolve();
    EXPECT_TRUE(steps.isEmpty());
    settle();
    EXPECT_THAT(steps, ElementsAre("inner", "released", "outer"));
    EXPECT_TRUE(scope.isIdle());
}

TEST_F(TaskTest, CancellingReleasesLocalsAndRunsNothingMoreEvenIfTheAnswerHasCome)
{
    const Deferred<> gate;
    scope.launch(outer(gate));
    gate.resolve();
    scope.cancelAll();
    settle();
    EXPECT_THAT(steps, ElementsAre("released"));
}

TEST_F(TaskTest, ATaskThatCancelsItsOwnScopeEndsAtItsNextAwait)
{
    scope.launch(cancelOwnScope());
    Scheduler::shared().advance(1s);
    EXPECT_THAT(steps, ElementsAre("ran on"));
}

TEST_F(TaskTest, BackgroundWorkHandsBackItsResultOrItsError)
{
    EXPECT_EQ(run(inBackground([] { return 7; })), 7);
    EXPECT_THROW(run(inBackground([] { throw Error("no"); })), Error);
}

TEST_F(TaskTest, AStreamDeliversWhatIsBufferedBeforeItsError)
{
    Stream<int> stream;
    stream.continuation().yield(1);
    stream.continuation().finish(std::make_exception_ptr(Error("broken")));
    stream.continuation().yield(2);
    EXPECT_EQ(run(stream.next()), 1);
    EXPECT_THROW(run(stream.next()), Error);
}

TEST_F(TaskTest, AdvancingFiresEachTimerAtItsMoment)
{
    Timer tick;
    Timer stop;
    tick.repeat(10h, [&] { steps << "tick"; });
    stop.start(25h, [&] { tick.stop(); });
    Scheduler::shared().advance(10h - 1ms);
    EXPECT_TRUE(steps.isEmpty());
    EXPECT_EQ(Scheduler::shared().nextDue(), Scheduler::shared().now() + 1ms);
    Scheduler::shared().advance(100h);
    EXPECT_THAT(steps, ElementsAre("tick", "tick"));
    EXPECT_EQ(Scheduler::shared().nextDue(), std::nullopt);
}

TEST(Scheduler, FiresByItselfUnlessFrozen)
{
    run(sleepFor(1ms));
}

} // namespace
} // namespace vantorel::test
