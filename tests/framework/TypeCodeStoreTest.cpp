// The record of the codes while a run stalls in the middle of a change: the run is traced and held
// at a chosen system call while another run changes the record.
#include "framework/TypeCodeStore.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;

// Where a change of the record is held.
enum class Stop {
    // At the system call after it first looks for the record, whether there is one or not.
    AfterItLooksForTheRecord,
    // As it opens its temporary record, after it read the record.
    AtTheTemporaryRecord,
    // As its temporary record begins to replace the record, after everything else.
    AtTheReplacement,
};

// Whether call opens path, or, at the replacement, moves path to another name.
bool Uses(pid_t child, const TracedCall& call, Stop stop, const std::string& path)
{
    if (stop != Stop::AtTheReplacement) {
        return call.number == SYS_openat && TextInChild(child, call.arguments[1]) == path;
    }
#if defined(SYS_rename)
    if (call.number == SYS_rename) {
        return TextInChild(child, call.arguments[0]) == path;
    }
#endif
    return (call.number == SYS_renameat || call.number == SYS_renameat2) &&
           TextInChild(child, call.arguments[1]) == path;
}

// A process of its own that sets the code of file in the record, held at stop. Without the lock,
// it holds none while held, as where the file system refuses it.
class StalledChange {
public:
    StalledChange(const std::string& record, const std::string& file, Stop stop, bool withoutLock = false)
    {
        const bool afterLooking = stop == Stop::AfterItLooksForTheRecord;
        itsPid = StartChild([&] {
            if ((!withoutLock || RefuseCall(SYS_flock, EBADF)) &&
                StopForTracing(afterLooking ? Stops::AtEveryCall : Stops::AtChangingCalls)) {
                _exit(TypeCodeStore(record).SetCode(file, "type", "PREF") ? 0 : 1);
            }
            _exit(2);
        });
        const std::string path = afterLooking ? record : record + "." + std::to_string(itsPid);
        itsStop = [this, stop, path, looked = false](const TracedCall& call) mutable {
            if (stop != Stop::AfterItLooksForTheRecord) {
                return Uses(itsPid, call, stop, path);
            }
            if (looked) {
                return true;
            }
            looked = Uses(itsPid, call, stop, path);
            return false;
        };
        itsHeld = TakeUpTracing(itsPid) && RunToCall(itsPid, itsStop) == TracedRun::Held;
    }

    ~StalledChange() { KillChild(itsPid); }

    StalledChange(const StalledChange&) = delete;
    StalledChange& operator=(const StalledChange&) = delete;

    // Whether the change is held where it should be.
    bool Held() const { return itsHeld; }

    // The open flags of the descriptor the held change has on path; -1 when it has none.
    int FlagsOfDescriptorOn(const std::string& path) const
    {
        const std::string fds = "/proc/" + std::to_string(itsPid) + "/fd";
        for (const auto& entry : fs::directory_iterator(fds)) {
            std::error_code error;
            if (fs::read_symlink(entry.path(), error) == path) {
                std::ifstream info("/proc/" + std::to_string(itsPid) + "/fdinfo/" +
                                   entry.path().filename().string());
                std::string field;
                int flags = -1;
                while (info >> field && field != "flags:") {
                }
                info >> std::oct >> flags;
                return flags;
            }
        }
        return -1;
    }

    // Lets the change go on until it comes to the same stop again; whether it is held there.
    bool HoldAgain() { return RunToCall(itsPid, itsStop) == TracedRun::Held; }

    // Lets the change go on; whether it succeeded.
    bool Finish()
    {
        std::string ended = "was not traced";
        const auto nowhere = [](const TracedCall&) { return false; };
        const bool finished = RunToCall(itsPid, nowhere, &ended) == TracedRun::Finished;
        itsPid = -1;
        return finished && ended.empty();
    }

private:
    pid_t itsPid = -1;
    std::function<bool(const TracedCall&)> itsStop;
    bool itsHeld = false;
};

// Sets the code of file in a process of its own; whether it succeeded.
bool SetCodeElsewhere(const std::string& record, const std::string& file)
{
    return WaitForChild(StartChild([&] { _exit(TypeCodeStore(record).SetCode(file, "type", "PREF") ? 0 : 1); }))
        .empty();
}

// A run that stalls, and another that sets a code meanwhile: when the first resumes, the record
// keeps both codes, and no temporary record is left. The first stalls holding the lock after it
// read the record, past the bound that the other waits; or without the lock (as where the file
// system refuses it) after it found no record, as the other makes one.
TEST(TypeCodeStoreStalls, ARunThatResumesKeepsTheChangeMadeWhileItStalled)
{
    for (const auto& [stop, withoutLock] :
         {std::pair{Stop::AtTheTemporaryRecord, false}, std::pair{Stop::AfterItLooksForTheRecord, true}}) {
        SCOPED_TRACE(withoutLock ? "without the lock, after it found no record" : "holding the lock");
        ScratchFolder folder;
        const std::string record = folder / "file-codes";
        const std::string stalled = folder.Write("stalled", "00D");
        const std::string other = folder.Write("other", "00A");
        StalledChange change(record, stalled, stop, withoutLock);
        ASSERT_TRUE(change.Held());

        EXPECT_TRUE(SetCodeElsewhere(record, other));
        EXPECT_TRUE(change.Finish());

        EXPECT_EQ(TypeCodeStore(record).Code(stalled, "type"), "PREF");
        EXPECT_EQ(TypeCodeStore(record).Code(other, "type"), "PREF");
        EXPECT_EQ(NamesIn(folder.Path()),
                  (std::vector<std::string>{"file-codes", "file-codes.lock", "other", "stalled"}));
    }
}

// Some file systems (NFS) take an exclusive lock only on a file open for writing.
TEST(TypeCodeStoreStalls, TheLockIsTakenOnAFileOpenForWriting)
{
    ScratchFolder folder;
    const std::string record = folder / "file-codes";
    const StalledChange change(record, folder.Write("prefs", "00D"), Stop::AtTheTemporaryRecord);
    ASSERT_TRUE(change.Held());
    const int flags = change.FlagsOfDescriptorOn(record + ".lock");
    ASSERT_NE(flags, -1);
    EXPECT_EQ(flags & O_ACCMODE, O_RDWR);
}

// A run held at the very replacement of the record, without the lock (as where the file system
// refuses it), while another run sets a code: when it resumes, the record keeps both codes, and
// no temporary record is left. So it goes whether there was a record before or not, on a disk
// (ext4 here) and on a tmpfs.
TEST(TypeCodeStoreStalls, ARunHeldAtTheReplacementKeepsTheChangeMadeMeanwhile)
{
    for (const bool recordBefore : {false, true}) {
        for (const std::string base : {"", "/dev/shm"}) {
            ScratchFolder folder(base);
            const std::string record = folder / "file-codes";
            const std::string before = folder.Write("before", "00B");
            if (recordBefore) {
                ASSERT_TRUE(TypeCodeStore(record).SetCode(before, "type", "PREF"));
            }
            const std::string stalled = folder.Write("stalled", "00D");
            const std::string other = folder.Write("other", "00A");
            StalledChange change(record, stalled, Stop::AtTheReplacement, true);
            ASSERT_TRUE(change.Held());

            EXPECT_TRUE(SetCodeElsewhere(record, other));
            EXPECT_TRUE(change.Finish());

            EXPECT_EQ(TypeCodeStore(record).Code(stalled, "type"), "PREF") << recordBefore << folder.Path();
            EXPECT_EQ(TypeCodeStore(record).Code(other, "type"), "PREF") << recordBefore << folder.Path();
            EXPECT_EQ(TypeCodeStore(record).Code(before, "type"), recordBefore ? "PREF" : "");
            EXPECT_EQ(NamesIn(folder.Path()),
                      (std::vector<std::string>{"before", "file-codes", "file-codes.lock", "other", "stalled"}));
        }
    }
}

// A run that finds the record replaced puts its change in again with what it found; held at that
// replacement too while a third run sets a code, it keeps the codes of all three.
TEST(TypeCodeStoreStalls, ARunHeldAtEachReplacementKeepsEveryChangeMadeMeanwhile)
{
    ScratchFolder folder;
    const std::string record = folder / "file-codes";
    const std::string before = folder.Write("before", "00B");
    ASSERT_TRUE(TypeCodeStore(record).SetCode(before, "type", "PREF"));
    const std::string stalled = folder.Write("stalled", "00D");
    const std::string second = folder.Write("second", "00A");
    const std::string third = folder.Write("third", "00C");
    StalledChange change(record, stalled, Stop::AtTheReplacement, true);
    ASSERT_TRUE(change.Held());

    EXPECT_TRUE(SetCodeElsewhere(record, second));
    ASSERT_TRUE(change.HoldAgain());
    EXPECT_TRUE(SetCodeElsewhere(record, third));
    EXPECT_TRUE(change.Finish());

    for (const std::string& file : {before, stalled, second, third}) {
        EXPECT_EQ(TypeCodeStore(record).Code(file, "type"), "PREF") << file;
    }
    EXPECT_EQ(NamesIn(folder.Path()),
              (std::vector<std::string>{"before", "file-codes", "file-codes.lock", "second", "stalled", "third"}));
}

// Where the file system cannot exchange two files (NFS), the record is replaced as it stands.
TEST(TypeCodeStore, WithoutExchangeTheRecordIsStillReplaced)
{
    ScratchFolder folder;
    const std::string record = folder / "file-codes";
    const std::string first = folder.Write("first", "00A");
    const std::string second = folder.Write("second", "00B");
    const pid_t child = StartChild([&] {
        const TypeCodeStore store(record);
        const bool set = RefuseCall(SYS_renameat2, EINVAL) && store.SetCode(first, "type", "PREF") &&
                         store.SetCode(second, "type", "TEXT") && store.SetCode(first, "creator", "KLMa");
        _exit(set ? 0 : 1);
    });
    EXPECT_EQ(WaitForChild(child), "");
    EXPECT_EQ(TypeCodeStore(record).Code(first, "type"), "PREF");
    EXPECT_EQ(TypeCodeStore(record).Code(first, "creator"), "KLMa");
    EXPECT_EQ(TypeCodeStore(record).Code(second, "type"), "TEXT");
    EXPECT_EQ(NamesIn(folder.Path()),
              (std::vector<std::string>{"file-codes", "file-codes.lock", "first", "second"}));
}

} // namespace
