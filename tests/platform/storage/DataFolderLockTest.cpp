// The data folder's lock within one process: each Acquire opens the file anew, so two claims in
// one process meet as two processes' claims would.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/storage/DataFolderLock.h"
#include "tests/support/TestWorld.h"

using platform::DataFolderLock;
using testing_support::TempDir;

TEST(DataFolderLock, OneHolderAtATimeAndTheFileLeftBehindIsHarmless) {
    TempDir dir;
    // What a crashed game leaves: the file, with a process id that no longer holds anything.
    std::ofstream(dir.File(DataFolderLock::FILE_NAME)) << "999999999\n";
    std::optional<DataFolderLock> first = DataFolderLock::Acquire(dir.Path());
    ASSERT_EQ(first->Result(), DataFolderLock::Outcome::Held) << first->Describe();

    DataFolderLock second = DataFolderLock::Acquire(dir.Path());
    EXPECT_EQ(second.Result(), DataFolderLock::Outcome::Busy);
    EXPECT_EQ(second.Holder(), static_cast<long>(getpid()));
    EXPECT_NE(second.Describe().find(std::to_string(getpid())), std::string::npos);

    // Another folder is another claim.
    TempDir other;
    EXPECT_EQ(DataFolderLock::Acquire(other.Path()).Result(), DataFolderLock::Outcome::Held);

    DataFolderLock moved = std::move(*first);
    first.reset();
    EXPECT_EQ(DataFolderLock::Acquire(dir.Path()).Result(), DataFolderLock::Outcome::Busy);
    moved = DataFolderLock::Acquire(other.Path());
    EXPECT_EQ(DataFolderLock::Acquire(dir.Path()).Result(), DataFolderLock::Outcome::Held);
}

TEST(DataFolderLock, SomethingInTheLocksPlaceBlocksTheFolderAndAFolderThatIsNotThereDoesNot) {
    TempDir dir;
    struct Case {
        const char* what;
        std::string folder;
        DataFolderLock::Outcome outcome;
        const char* said;
    } cases[] = {
        {"a folder that is not there", dir.File("missing"), DataFolderLock::Outcome::Unavailable,
         "cannot open"},
        // Through the link the lock would be taken on some other file, which a second copy
        // could not see.
        {"a link in place of the file", dir.Path(), DataFolderLock::Outcome::Blocked, "is a link"},
    };
    std::filesystem::create_symlink(dir.File("elsewhere"), dir.File(DataFolderLock::FILE_NAME));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DataFolderLock lock = DataFolderLock::Acquire(c.folder);
        EXPECT_EQ(lock.Result(), c.outcome);
        EXPECT_NE(lock.Describe().find(DataFolderLock::FILE_NAME), std::string::npos);
        EXPECT_NE(lock.Describe().find(c.said), std::string::npos) << lock.Describe();
    }
    EXPECT_FALSE(std::filesystem::exists(dir.File("elsewhere")));
}
