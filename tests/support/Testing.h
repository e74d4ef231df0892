#pragma once

#include "Platform/system/Task.h"

#include <QString>
#include <QTemporaryDir>

#include <gmock/gmock.h>

#include <chrono>
#include <functional>

QT_BEGIN_NAMESPACE
void PrintTo(const QString& text, std::ostream* out);
void PrintTo(const QByteArray& bytes, std::ostream* out);
QT_END_NAMESPACE

namespace vantorel::test {

/// An empty home with its XDG folders, no display and no bus, for this process and its children.
/// Nothing that a test does can reach the desktop of whoever runs it. Made once the test framework is.
class ScratchHome {
public:
    ScratchHome();

private:
    QTemporaryDir m_folder;
};

/// Runs the event loop until `condition` holds. The limit only keeps a failing test from hanging.
[[nodiscard]] bool waitFor(const std::function<bool()>& condition,
                           std::chrono::milliseconds limit = std::chrono::seconds(30));

/// Runs everything that was posted, and what that posts in turn.
void settle();

/// Runs a task to its end, and answers its result or throws its error.
template <class T>
T run(Task<T> task)
{
    Outcome<T> outcome;
    TaskScope scope;
    scope.launch([](Task<T> awaited, Outcome<T>* result) -> Task<> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await awaited;
                result->succeed();
            } else {
                result->succeed(co_await awaited);
            }
        } catch (...) {
            result->fail(std::current_exception());
        }
    }(std::move(task), &outcome));
    if (!waitFor([&] { return outcome.isSet(); }))
        throw std::logic_error("The task did not end");
    return outcome.take();
}

/// Runs a task that must fail with that type of error, and answers the error.
template <class Failure, class T>
Failure thrownBy(Task<T> task)
{
    try {
        run(std::move(task));
    } catch (const Failure& failure) {
        return failure;
    }
    throw std::logic_error("The task did not fail");
}

/// A file's bytes; empty if it cannot be read.
QByteArray readFile(const QString& path);

/// Writes a file, and makes the folders above it.
void writeFile(const QString& path, const QByteArray& bytes);

/// Starts the measure of `peakMemory` afresh.
void resetPeakMemory();

/// The most resident memory of this process, in KiB, since `resetPeakMemory`.
qint64 peakMemory();

/// In KiB. The address sanitizer keeps up to 256 MiB of freed memory before it hands it out again.
#if defined(__has_feature) && __has_feature(address_sanitizer)
constexpr qint64 kFreedButKept = 256 << 10;
#else
constexpr qint64 kFreedButKept = 0;
#endif

/// Everything that this process has logged since the running test began: others may have run before it in
/// the same process.
QString logText();

} // namespace vantorel::test

#define ASSERT_EVENTUALLY(...)                                                                               \
    ASSERT_TRUE(::vantorel::test::waitFor([&] { return static_cast<bool>(__VA_ARGS__); }))
