// `board show` and `skins check` on files that are no text file of the game's: each is refused at
// once, with one line.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

namespace {

using testing_support::RunProgram;
using testing_support::TempDir;

/// A FIFO whose other end a thread opens, and closes at once, as soon as anyone opens it to
/// read: a program that opens it anyway reads an empty file instead of waiting for ever.
class FifoWithWriter {
public:
    explicit FifoWithWriter(const std::string& path) : path_(path) {
        EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
        writer_ = std::thread([p = path_] {
            const int fd = ::open(p.c_str(), O_WRONLY);
            if (fd >= 0) ::close(fd);
        });
    }
    ~FifoWithWriter() {
        // A reader of our own lets the writer's open return if no program opened the FIFO.
        const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK);
        writer_.join();
        if (fd >= 0) ::close(fd);
    }
    FifoWithWriter(const FifoWithWriter&) = delete;
    FifoWithWriter& operator=(const FifoWithWriter&) = delete;

private:
    std::string path_;
    std::thread writer_;
};

TEST(HostileFiles, BoardShowAndSkinsCheckRefuseThemInOneLine) {
    TempDir dir;
    const std::string fifo = dir.File("fifo");
    FifoWithWriter writer(fifo);
    // Sparse: gigabytes that take no room on the disk.
    const std::string huge = dir.File("huge");
    std::ofstream(huge) << R"({"Items":[)";
    ASSERT_EQ(::truncate(huge.c_str(), std::int64_t{3} << 30), 0);
    const std::string link = dir.File("zero");
    ASSERT_EQ(::symlink("/dev/zero", link.c_str()), 0);
    struct Case {
        const char* what;
        std::string path;
        const char* says;
    } cases[] = {
        {"/dev/zero", "/dev/zero", "it is a character device, not a regular file"},
        {"a link to /dev/zero", link, "it is a character device, not a regular file"},
        {"a FIFO", fifo, "it is a FIFO, not a regular file"},
        {"a folder", dir.Path(), "it is a folder, not a regular file"},
        {"a huge file", huge, "it is 3221225472 bytes, more than the "},
    };
    for (const Case& c : cases) {
        for (const std::vector<std::string>& command :
             {std::vector<std::string>{"board", "show"}, {"skins", "check"}}) {
            SCOPED_TRACE(std::string(c.what) + ", " + command[0]);
            std::vector<std::string> args = command;
            args.push_back(c.path);
            const auto run = RunProgram(args);
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_TRUE(run.out.empty()) << run.out;
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
            EXPECT_NE(run.err.find(c.path), std::string::npos) << run.err;
            EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        }
    }
    struct stat info {};
    ASSERT_EQ(::stat(huge.c_str(), &info), 0);
    EXPECT_EQ(info.st_size, std::int64_t{3} << 30);
}

}  // namespace
