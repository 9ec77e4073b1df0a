// The background writer: whole files, in the order asked for, none lost at the end, and failures
// handed back to the caller's thread.
#include "platform/storage/DurableWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/storage/Files.h"
#include "tests/support/TestWorld.h"

using platform::DurableWriter;
using platform::Files;
using testing_support::TempDir;

namespace {

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// The number after the one-letter tag of a text written here, or -1 for anything else.
int Serial(const std::string& text, char tag) {
    if (text.size() < 2 || text[0] != tag) return -1;
    for (std::size_t i = 1; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return -1;
    return std::stoi(text.substr(1));
}

TEST(DurableWriter, FilesMoveOnlyForwardAndWholeAndTheNewestLands) {
    TempDir dir;
    const std::string a = dir.Path() + "/a.json", b = dir.Path() + "/b.json";
    constexpr int WRITES = 200;
    DurableWriter writer;
    ASSERT_TRUE(Files::WriteTextAtomic(a, "a0"));
    // A reader beside the writer sees a whole text each time, never an older one than before.
    std::atomic<bool> done{false};
    int backwards = 0, broken = 0, seen = 0;
    std::thread reader([&] {
        int last = 0;
        // At least one look, however late the reader's thread gets a core.
        do {
            const int n = Serial(Read(a), 'a');
            if (n < 0) ++broken;
            if (n < last) ++backwards;
            last = std::max(last, n);
            ++seen;
        } while (!done);
    });
    for (int i = 1; i <= WRITES; ++i) {
        writer.Write(a, "a" + std::to_string(i), false);
        writer.Write(b, "b" + std::to_string(i), i % 2 == 0);
    }
    writer.Finish();
    done = true;
    reader.join();
    EXPECT_EQ(writer.Pending(), 0u);
    EXPECT_EQ(Read(a), "a" + std::to_string(WRITES));
    EXPECT_EQ(Read(b), "b" + std::to_string(WRITES));
    EXPECT_EQ(broken, 0);
    EXPECT_EQ(backwards, 0);
    EXPECT_GT(seen, 0);
    const auto outcomes = writer.TakeOutcomes();
    // Writes still waiting when a newer one of their file came were dropped, never the newest.
    EXPECT_GE(outcomes.size(), 2u);
    EXPECT_LE(outcomes.size(), 2u * WRITES);
    for (const auto& o : outcomes) EXPECT_TRUE(o.ok) << o.failure;
    EXPECT_TRUE(writer.TakeOutcomes().empty()) << "each outcome is handed back once";
}

TEST(DurableWriter, AFailedWriteComesBackWithItsLineAndTheOldContentStays) {
    TempDir dir;
    const std::string path = dir.Path() + "/board.json";
    DurableWriter writer;
    writer.Write(path, "old", false);
    writer.Finish();
    (void)writer.TakeOutcomes();
    Files::InjectWriteFault(Files::WriteFault::Sync);
    writer.Write(path, "new", false);
    writer.Finish();
    Files::InjectWriteFault(Files::WriteFault::None);
    const auto outcomes = writer.TakeOutcomes();
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_FALSE(outcomes[0].ok);
    EXPECT_EQ(outcomes[0].path, path);
    EXPECT_NE(outcomes[0].failure.find(path), std::string::npos);
    EXPECT_EQ(Read(path), "old");
}

TEST(DurableWriter, WritesAskedForBeforeItEndsAreAllOnTheDisk) {
    TempDir dir;
    {
        DurableWriter writer;
        for (int i = 0; i < 20; ++i)
            writer.Write(dir.Path() + "/f" + std::to_string(i), "x" + std::to_string(i), false);
    }
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(Read(dir.Path() + "/f" + std::to_string(i)), "x" + std::to_string(i));
}

}  // namespace
