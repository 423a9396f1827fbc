// The scratch folders tests make go whole whatever modes a test left in them, for an ordinary
// user too, whom no mode lets pass; one that cannot go fails the test that made it.
#include "tests/support/ScratchFolder.h"

#include "tests/components/UserFolders.h"
#include "tests/support/ChildProcess.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;

// Runs check in a child as the player (as the user itself where it is not root), with the
// failures the running test gets kept aside; gives what check gives, then a line for each of
// those failures.
std::string AsThePlayer(const std::function<std::string(const std::string& base)>& check)
{
    UserFolders scratch;
    if (!scratch.HandToThePlayer()) {
        return "cannot hand the folders to the player";
    }
    return RunInChild([&]() -> std::string {
        if (geteuid() == 0 && (setgid(UserFolders::Player) != 0 || setuid(UserFolders::Player) != 0)) {
            return "cannot become the player";
        }
        testing::TestPartResultArray failures;
        std::string result;
        {
            const testing::ScopedFakeTestPartResultReporter reporter(&failures);
            result = check(scratch.Temporary());
        }
        for (int i = 0; i < failures.size(); ++i) {
            const testing::TestPartResult& failure = failures.GetTestPartResult(i);
            const char* kind = failure.fatally_failed() ? "\nfatal: " : "\nnonfatal: ";
            // Some releases of GoogleTest end the message with a line break, others do not.
            std::string message = failure.message();
            while (!message.empty() && message.back() == '\n') {
                message.pop_back();
            }
            result += kind + message;
        }
        return result;
    });
}

TEST(ScratchFolderTest, GoesWholeWhateverTheModesOfTheFoldersInIt)
{
    const std::string result = AsThePlayer([](const std::string& base) {
        std::string path;
        {
            const ScratchFolder folder(base);
            path = folder.Path();
            // Folders that cannot be written, searched or read, one inside another, each with a
            // file, and a read-only file.
            const std::string locked = folder / "locked";
            const std::string closed = locked + "/closed";
            const std::string unreadable = closed + "/unreadable";
            for (const std::string& inner : {locked, closed, unreadable}) {
                fs::create_directory(inner);
                WriteBytes(inner + "/file", "x");
            }
            chmod((folder / "locked/file").c_str(), 0400);
            chmod(unreadable.c_str(), 0300);
            chmod(closed.c_str(), 0);
            chmod(locked.c_str(), 0500);
            chmod(path.c_str(), 0500);
        }
        return fs::exists(path) ? "the folder is left" : "";
    });
    EXPECT_EQ(result, "");
}

TEST(ScratchFolderTest, OneThatCannotBeRemovedFailsTheTestThatMadeIt)
{
    // The scratch folder's own folder, which the player cannot write, keeps it.
    const std::string result = AsThePlayer([](const std::string& base) {
        const std::string parent = base + "/parent";
        fs::create_directory(parent);
        std::string path;
        {
            const ScratchFolder folder(parent);
            path = folder.Path();
            chmod(parent.c_str(), 0500);
        }
        const bool left = fs::exists(path);
        chmod(parent.c_str(), 0700);
        return left ? path : "the folder went after all";
    });
    const std::string path = result.substr(0, result.find('\n'));
    const std::string failure = "the scratch folder " + path + " cannot be removed: Permission denied";
    EXPECT_EQ(result, path + "\nnonfatal: Failed\n" + failure);
}

} // namespace
