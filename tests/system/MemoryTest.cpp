#include "Platform/system/Memory.h"

#include "tests/support/Testing.h"

#include <QFile>

#include <cstring>
#include <memory>
#include <vector>

namespace vantorel::test {
namespace {

/// Touched and private to the process: its heap, among the rest.
qint64 anonymousKiB()
{
    QFile rollup("/proc/self/smaps_rollup");
    EXPECT_TRUE(rollup.open(QIODevice::ReadOnly));
    const QByteArray text = rollup.readAll();
    const qsizetype start = text.indexOf("\nAnonymous:") + 11;
    return text.mid(start, text.indexOf("kB", start) - start).trimmed().toLongLong();
}

TEST(Memory, WhatABurstFreedGoesBackToTheSystemSoonAfter)
{
#if defined(__has_feature) && __has_feature(address_sanitizer)
    GTEST_SKIP() << "The sanitizer keeps a heap of its own";
#endif
    Scheduler::shared().freeze();
    // Small blocks, which come from the heap and not from mappings of their own, and one kept after them,
    // so that the heap cannot shrink from its end by itself.
    std::vector<std::unique_ptr<char[]>> burst;
    for (int block = 0; block < 2000; ++block)
        std::memset(burst.emplace_back(new char[16 * 1024]).get(), 1, 16 * 1024);
    const auto kept = std::make_unique<char[]>(64);
    burst.clear();
    const qint64 before = anonymousKiB();

    Memory::releaseSoon();
    Memory::releaseSoon();
    Scheduler::shared().advance(Memory::kReleaseDelay - 1ms);
    EXPECT_GT(anonymousKiB(), before - 1000);
    Scheduler::shared().advance(1ms);
    EXPECT_LT(anonymousKiB(), before - 8 * 1024);
}

} // namespace
} // namespace vantorel::test
