/*
 * Tests how file items behave on Linux: path handling, type and creator codes that follow a file
 * across renames but not replacements, moves within and across file systems, per-file-system
 * temporary folders with name claims that other runs respect, and loading media, sounds and
 * special folders. Scratch folders on the default temporary location and on /dev/shm give a disk
 * and a tmpfs, so each behaviour is checked on both sides of a file system boundary. Several tests
 * fork helper processes that hold locks or claims, reporting back through a pipe so the parent
 * acts only once the helper is ready. Tests needing mount rights skip themselves where those
 * rights are missing.
 */
#include "framework/FolderItem.h"
#include "framework/Graphics.h"
#include "framework/Picture.h"
#include "framework/Sound.h"
#include "framework/TestSeams.h"
#include "framework/TypeCodeStore.h"
#include "framework/qt/LayerAccess.h"
#include "tests/framework/MediaFiles.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <optional>

namespace fs = std::filesystem;

namespace {

// Returns the device number of the file system holding path, so two paths can be compared for
// living on the same file system.
dev_t DeviceOf(const std::string& path)
{
    struct stat info = {};
    stat(path.c_str(), &info);
    return info.st_dev;
}

// Items are made shared because Child, Parent, TemporaryFolder and MoveFileTo take or return
// shared pointers to other items.
std::shared_ptr<FolderItem> Item(const std::string& path)
{
    return std::make_shared<FolderItem>(path);
}

// Counts only the folder's own entries, not those of subfolders; a count of 1 after a move shows
// no temporary copy was left beside the destination.
std::size_t EntryCount(const std::string& folder)
{
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// Keeps writes in this process under bytes until destroyed.
class FileSizeLimit {
public:
    // Only the soft limit changes, so the destructor can put the saved limits back.
    explicit FileSizeLimit(rlim_t bytes)
    {
        // Without ignoring SIGXFSZ, a write past the limit would kill the test process; ignored,
        // the write fails instead, and the code under test sees an ordinary error.
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &itsOld);
        rlimit limit = itsOld;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restores both limits saved by the constructor, so the limit ends with the enclosing scope.
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &itsOld); }

private:
    // The limits in force before construction, read by getrlimit.
    rlimit itsOld{};
};

} // namespace

// A child may be made for a name that does not exist yet, but never for a name that is empty,
// refers to the folder itself or its parent, or contains a separator.
TEST(FolderItem, ChildOfAMissingNameIsStillAnItem)
{
    ScratchFolder folder;
    // The name mixes Latin and Japanese letters to show non-ASCII names pass through unchanged as
    // UTF-8 bytes.
    auto child = Item(folder.Path())->Child("Kalmenoの設定");
    ASSERT_TRUE(child);
    EXPECT_FALSE(child->Exists());
    EXPECT_FALSE(child->Directory());
    EXPECT_EQ(child->Name(), "Kalmenoの設定");
    EXPECT_EQ(child->NativePath(), folder / "Kalmenoの設定");
    EXPECT_EQ(child->Parent()->NativePath(), folder.Path());
    EXPECT_TRUE(Item(folder.Path())->Directory());
    // A trailing slash does not make the name empty: the item's name is still the last path
    // component.
    EXPECT_EQ(Item(folder.Path() + "/")->Name(), fs::path(folder.Path()).filename().string());
    for (const char* bad : {"", ".", "..", "a/b"}) {
        EXPECT_FALSE(Item(folder.Path())->Child(bad)) << bad;
    }
    // The root has no parent, so Parent gives null rather than the root again.
    EXPECT_FALSE(Item("/")->Parent());
}

// An empty base gives the default temporary location, so the same checks run once on a disk and
// once on a tmpfs.
TEST(FolderItem, CodesSurviveAReReadOnDiskAndTmpfs)
{
    // The temporary folder (on a disk here), then a tmpfs.
    for (const std::string base : {"", "/dev/shm"}) {
        ScratchFolder folder(base);
        const std::string path = folder.Write("prefs", "001");
        folder.Write("plain", "001");
        auto file = Item(path);
        // A fresh file has no codes, and the empty string stands for none.
        EXPECT_EQ(file->MacType(), "");
        EXPECT_TRUE(file->SetMacCreator("KLMa"));
        EXPECT_TRUE(file->SetMacType("PREF"));
        EXPECT_EQ(Item(path)->MacType(), "PREF") << folder.Path();
        EXPECT_EQ(Item(path)->MacCreator(), "KLMa") << folder.Path();
        EXPECT_EQ(Item(folder / "plain")->MacCreator(), "") << folder.Path();
        // Codes cannot be set on a file that does not exist, and reading them there gives the
        // empty string rather than failing.
        EXPECT_FALSE(Item(folder / "missing")->SetMacType("PREF"));
        EXPECT_EQ(Item(folder / "missing")->MacType(), "");

        // Another program replaces the file: the new one has no codes.
        folder.Write("other", "foreign");
        // The rename puts a different file under the same path, so codes must belong to the file
        // itself, not to its path.
        fs::rename(folder / "other", path);
        EXPECT_EQ(Item(path)->MacType(), "") << folder.Path();
        EXPECT_EQ(Item(path)->MacCreator(), "") << folder.Path();
    }
}

// The store recognises a file by its identity and contents state, so a rename keeps codes while a
// rewrite that changes the size, or a replacement by another file, loses them.
TEST(TypeCodeStore, ForgetsFilesThatWereReplacedOrRewritten)
{
    ScratchFolder folder;
    const TypeCodeStore store(folder / "state/file-codes");
    const std::string path = folder.Write("prefs", "001");
    EXPECT_EQ(store.Code(path, "type"), "");
    EXPECT_TRUE(store.SetCode(path, "type", "PREF"));
    // Codes are kept byte for byte, spaces included, so "K A " comes back with its trailing space.
    EXPECT_TRUE(store.SetCode(path, "creator", "K A "));
    EXPECT_EQ(store.Code(path, "type"), "PREF");
    EXPECT_EQ(store.Code(path, "creator"), "K A ");
    // A rename keeps device and inode, so the code follows the file to its new name.
    fs::rename(path, folder / "moved");
    EXPECT_EQ(store.Code(folder / "moved", "type"), "PREF");

    // Rewriting "001" as "0012" changes the size from 3 to 4 bytes, so the old line no longer
    // matches.
    folder.Write("moved", "0012");
    EXPECT_EQ(store.Code(folder / "moved", "type"), "");
    folder.Write("fresh", "001");
    EXPECT_TRUE(store.SetCode(folder / "fresh", "type", "PREF"));
    folder.Write("foreign", "001");
    fs::rename(folder / "foreign", folder / "fresh");
    EXPECT_EQ(store.Code(folder / "fresh", "type"), "");
    // Setting a code on a missing file fails, since there is no file identity to record.
    EXPECT_FALSE(store.SetCode(folder / "nothing", "type", "PREF"));
}

// One line per code: device, inode, size, modification time in nanoseconds, the key, and the
// code in hexadecimal. Runs of earlier builds read and write the same lines.
TEST(TypeCodeStore, KeepsItsRecordLinesAsBefore)
{
    ScratchFolder folder;
    const std::string record = folder / "file-codes";
    const TypeCodeStore store(record);
    const std::string path = folder.Write("prefs", "00D");
    // Builds the identity prefix of the expected lines: device, inode, size 3 for "00D", and the
    // modification time as seconds times 1e9 plus nanoseconds.
    const struct stat info = StatOf(path);
    const std::string file = std::to_string(info.st_dev) + " " + std::to_string(info.st_ino) + " 3 " +
                             std::to_string(info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec) + " ";
    EXPECT_TRUE(store.SetCode(path, "creator", "KLMa"));
    EXPECT_TRUE(store.SetCode(path, "type", "PREF"));
    // Each code is written as the hex value of its bytes, so KLMa becomes 4b4c4d61 and PREF
    // becomes 50524546.
    EXPECT_EQ(ReadBytes(record), file + "creator 4b4c4d61\n" + file + "type 50524546\n");

    // The first line belongs to an unrelated file and is ignored, and the changed creator line
    // shows that the store reads the record on each look-up rather than keeping a cached copy.
    WriteBytes(record, "1 2 3 4 type 41424344\n" + file + "creator 4b4c4d62\n" + file + "type 50524546\n");
    EXPECT_EQ(store.Code(path, "creator"), "KLMb");
    EXPECT_EQ(store.Code(path, "type"), "PREF");
}

// A run killed while it wrote the record leaves its temporary record, named by its process
// id; the next change removes it, but never that of a process that lives.
TEST(TypeCodeStore, AChangeRemovesTheTemporaryRecordsOfDeadWriters)
{
    ScratchFolder folder;
    const std::string record = folder / "file-codes";
    const std::string path = folder.Write("prefs", "00D");
    // The child exits at once and is reaped, which gives a process id known to belong to no living
    // process.
    const pid_t dead = fork();
    if (dead == 0) {
        _exit(0);
    }
    waitpid(dead, nullptr, 0);
    const std::string deadRecord = "file-codes." + std::to_string(dead);
    folder.Write(deadRecord, "1 2 3 4 type 41424344\n");
    // The parent of the test process is alive for the whole test, so its id names a temporary
    // record that must be kept.
    const std::string liveRecord = "file-codes." + std::to_string(getppid());
    folder.Write(liveRecord, "");
    // A suffix that is not a process id is never taken for a writer's temporary record and stays.
    folder.Write("file-codes.old", "");

    // After the change only the dead writer's record is gone, and the store has made a lock file
    // beside the record.
    EXPECT_TRUE(TypeCodeStore(record).SetCode(path, "type", "PREF"));
    EXPECT_EQ(NamesIn(folder.Path()),
              (std::vector<std::string>{"file-codes", liveRecord, "file-codes.lock", "file-codes.old", "prefs"}));
}

// A run that holds the record's lock and never lets go (a stopped process) delays a change,
// but never blocks it.
TEST(TypeCodeStore, AHeldLockDelaysAChangeButNeverBlocksIt)
{
    ScratchFolder folder;
    const std::string record = folder / "file-codes";
    const std::string path = folder.Write("prefs", "00D");
    int locked[2];
    ASSERT_EQ(pipe(locked), 0);
    const pid_t holder = fork();
    if (holder == 0) {
        // The child takes the exclusive lock on the lock file beside the record, the same file the
        // store locks, and keeps it until it is killed.
        const int fd = open((record + ".lock").c_str(), O_RDWR | O_CREAT, 0600);
        const bool held = fd >= 0 && flock(fd, LOCK_EX) == 0;
        (void)!write(locked[1], &held, 1);
        pause();
        _exit(0);
    }
    bool held = false;
    // The read blocks until the child reports, so the change below is made only while the lock is
    // really held.
    ASSERT_EQ(read(locked[0], &held, 1), 1);
    close(locked[0]);
    close(locked[1]);
    EXPECT_TRUE(held);
    // Both the change and the later look-up succeed while another process holds the lock, so
    // neither waits without end.
    EXPECT_TRUE(TypeCodeStore(record).SetCode(path, "type", "PREF"));
    EXPECT_EQ(TypeCodeStore(record).Code(path, "type"), "PREF");
    // SIGKILL ends the paused holder, and waitpid reaps it so no zombie is left behind.
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
}

// Moves from tmpfs to disk must copy the contents, while moves within the disk need only a rename;
// both must carry the codes and replace an existing destination.
TEST(FolderItem, MoveKeepsCodesAndReplacesTheDestination)
{
    ScratchFolder disk;
    ScratchFolder shm("/dev/shm");
    auto shadow = Item(shm.Write("shadow", "new contents"));
    shadow->SetMacType("PREF");
    shadow->SetMacCreator("KLMa");
    disk.Write("prefs", "old contents");
    auto target = Item(disk / "prefs");

    // After the move the moving item names the destination, and the source file on the tmpfs is
    // gone.
    ASSERT_TRUE(shadow->MoveFileTo(target));
    EXPECT_EQ(ReadBytes(disk / "prefs"), "new contents");
    EXPECT_FALSE(fs::exists(shm / "shadow"));
    EXPECT_EQ(shadow->NativePath(), disk / "prefs");
    EXPECT_EQ(target->MacType(), "PREF");
    EXPECT_EQ(target->MacCreator(), "KLMa");
    // The old destination was replaced in place, with no backup or temporary file left in the
    // folder.
    EXPECT_EQ(EntryCount(disk.Path()), 1u);

    // Within one file system, and into a folder under the same name.
    fs::create_directory(disk / "sub");
    // A folder as destination means moving into it under the item's own name, giving sub/prefs.
    ASSERT_TRUE(target->MoveFileTo(Item(disk / "sub")));
    EXPECT_EQ(ReadBytes(disk / "sub/prefs"), "new contents");
    EXPECT_EQ(Item(disk / "sub/prefs")->MacCreator(), "KLMa");
    // Moving fails when the source is missing or the destination is null.
    EXPECT_FALSE(Item(disk / "gone")->MoveFileTo(target));
    EXPECT_FALSE(target->MoveFileTo(nullptr));
}

// A copy that fails partway must leave the destination's old contents, no partial file, and the
// untouched source.
TEST(FolderItem, FailedMoveAcrossFileSystemsLeavesNoHalfFile)
{
    ScratchFolder disk;
    ScratchFolder shm("/dev/shm");
    auto big = Item(shm.Write("big", std::string(100000, 'x')));
    disk.Write("prefs", "old");
    {
        // The 50000-byte limit lets half of the 100000-byte copy through and then makes writes
        // fail; the braces lift the limit again before the checks below.
        FileSizeLimit limit(50000);
        EXPECT_FALSE(big->MoveFileTo(Item(disk / "prefs")));
    }
    EXPECT_EQ(ReadBytes(disk / "prefs"), "old");
    EXPECT_EQ(EntryCount(disk.Path()), 1u);
    EXPECT_EQ(fs::file_size(shm / "big"), 100000u);
    // The failed move leaves the item's path pointing at its source.
    EXPECT_EQ(big->NativePath(), shm / "big");
}

// A file's temporary folder is where a shadow file can be renamed over it, so it must share the
// file's device; it must also be found again by later calls.
TEST(FolderItem, TemporaryFolderIsOnTheSameFileSystem)
{
    // The temporary folder (on a disk here), then a tmpfs.
    for (const std::string base : {"", "/dev/shm"}) {
        ScratchFolder folder(base);
        auto temporary = Item(folder / "prefs")->TemporaryFolder();
        ASSERT_TRUE(temporary) << folder.Path();
        EXPECT_TRUE(temporary->Directory());
        EXPECT_EQ(DeviceOf(temporary->NativePath()), DeviceOf(folder.Path()));
        // A second item for the same file gets the same temporary folder.
        EXPECT_EQ(Item(folder / "prefs")->TemporaryFolder()->NativePath(), temporary->NativePath());
    }
    // No temporary folder can be found when the file's folder does not exist.
    EXPECT_FALSE(Item("/nonexistent-kalmeno/folder/file")->TemporaryFolder());
}

// Four folders cover four cases at the end of the process: made and unused, holding a live claim
// and a leftover, found already made, and removed and made again by another run after the look-up.
TEST(FolderItem, AtTheEndTheEmptyTemporaryFoldersThatTheProcessUsedAreRemoved)
{
    // On a tmpfs the temporary folder is made beside the file, where the test can watch it.
    ScratchFolder made("/dev/shm");
    ScratchFolder madeAndUsed("/dev/shm");
    ScratchFolder foundThere("/dev/shm");
    ScratchFolder madeAgainByAnother("/dev/shm");
    // Creating .kalmeno-temp before the look-up makes this the case of a folder found there rather
    // than made by this process.
    ASSERT_EQ(mkdir((foundThere / ".kalmeno-temp").c_str(), 0700), 0);
    std::vector<std::string> folders;
    for (const ScratchFolder* folder : {&made, &madeAndUsed, &foundThere, &madeAgainByAnother}) {
        auto temporary = Item(*folder / "prefs")->TemporaryFolder();
        ASSERT_TRUE(temporary);
        folders.push_back(temporary->NativePath());
    }
    // A claim still held in one folder, beside what a dead run left, which a later run's first use
    // of the folder removes.
    const auto shadow = Item(folders[1] + "/shadow");
    ASSERT_EQ(shadow->ClaimName(), FolderItem::Claim::Made);
    WriteBytes(folders[1] + "/shadow", "in use");
    WriteBytes(folders[1] + "/left", "no one's");
    // Removing and making the folder again gives a new folder at the same path, which the
    // end-of-process removal must leave alone.
    ASSERT_EQ(rmdir(folders[3].c_str()), 0);
    ASSERT_EQ(mkdir(folders[3].c_str(), 0700), 0);

    // Only empty folders that this process looked up are removed; a folder with entries, or a new
    // folder at the same path, stays.
    FolderAccess::RemoveMadeTemporaryFolders();
    EXPECT_FALSE(fs::exists(folders[0]));
    EXPECT_EQ(NamesIn(folders[1]), (std::vector<std::string>{"left", "shadow"}));
    EXPECT_FALSE(fs::exists(folders[2])) << "another copy made it, and left it to this one";
    EXPECT_TRUE(fs::is_directory(folders[3]));
}

// A claim stays while its maker lives; what a dead run left goes when a later run first uses
// the folder.
TEST(FolderItem, ALaterRunRemovesDeadClaimsButNoLiveOne)
{
    // A name file in the temporary folder stays while the run that claimed it lives; a later run's
    // first use of the folder removes any other.
    ScratchFolder folder("/dev/shm");
    const std::string temporary = folder / ".kalmeno-temp";
    ASSERT_EQ(mkdir(temporary.c_str(), 0700), 0);
    // Written directly, this name has no living claimant, just as a dead run would leave it.
    WriteBytes(temporary + "/dead000001", "00");
    int claimed[2];
    ASSERT_EQ(pipe(claimed), 0);
    const pid_t live = fork();
    if (live == 0) {
        // The child claims a name and pauses, keeping the claim alive until it is killed.
        auto claim = Item(temporary + "/live000001");
        const bool made = claim->ClaimName() == FolderItem::Claim::Made;
        (void)!write(claimed[1], &made, 1);
        pause();
        _exit(0);
    }
    bool made = false;
    ASSERT_EQ(read(claimed[0], &made, 1), 1);
    ASSERT_TRUE(made);
    // Each later run is a fresh fork whose first use of the folder clears dead claims; a raw wait
    // status of 0 means the child exited with 0.
    const auto laterRun = [&] {
        const pid_t run = fork();
        if (run == 0) {
            _exit(Item(folder / "prefs")->TemporaryFolder() ? 0 : 1);
        }
        int status = -1;
        waitpid(run, &status, 0);
        return status;
    };
    EXPECT_EQ(laterRun(), 0);
    EXPECT_EQ(NamesIn(temporary), std::vector<std::string>{"live000001"});

    kill(live, SIGKILL);
    waitpid(live, nullptr, 0);
    // Once the claiming process is dead, its name counts as left behind and is removed.
    EXPECT_EQ(laterRun(), 0);
    EXPECT_EQ(NamesIn(temporary), std::vector<std::string>{});

    // In this process the claim ends with the item that made it.
    auto claim = Item(temporary + "/own000001");
    ASSERT_EQ(claim->ClaimName(), FolderItem::Claim::Made);
    EXPECT_EQ(laterRun(), 0);
    EXPECT_EQ(NamesIn(temporary), std::vector<std::string>{"own000001"});
    // Dropping the last pointer destroys the item and ends its claim, so the next run may remove
    // the name.
    claim = nullptr;
    EXPECT_EQ(laterRun(), 0);
    EXPECT_EQ(NamesIn(temporary), std::vector<std::string>{});
    close(claimed[0]);
    close(claimed[1]);
}

// After an exchange the shadow's name gives the old contents, which no lock holds: another copy's
// first use of the folder may remove them and claim the free name for itself. The holder,
// deleting its shadow, never removes that claim.
TEST(FolderItem, AHolderNeverRemovesAClaimMadeUnderItsNameSince)
{
    // An exchanging rename swaps which file a claimed name refers to, so a claim must belong to
    // the claimed file and not to its name.
    ScratchFolder folder("/dev/shm");
    const std::string prefs = folder.Write("prefs", "old");
    const auto temporary = Item(prefs)->TemporaryFolder();
    ASSERT_TRUE(temporary);
    const auto shadow = temporary->Child("prefs000001");
    ASSERT_EQ(shadow->ClaimName(), FolderItem::Claim::Made);
    WriteBytes(shadow->NativePath(), "new");
    // After the exchange prefs holds "new" and the shadow's path holds the old file, which no
    // claim covers.
    ASSERT_EQ(renameat2(AT_FDCWD, prefs.c_str(), AT_FDCWD, shadow->NativePath().c_str(), RENAME_EXCHANGE), 0);
    EXPECT_FALSE(shadow->HoldsClaim());

    int claimed[2];
    ASSERT_EQ(pipe(claimed), 0);
    // Another process's first use of the folder removes the unclaimed old contents and claims the
    // freed name for itself.
    const pid_t other = fork();
    if (other == 0) {
        const auto again = Item(prefs)->TemporaryFolder();
        const auto claim = again ? again->Child("prefs000001") : nullptr;
        const bool made = claim && claim->ClaimName() == FolderItem::Claim::Made;
        (void)!write(claimed[1], &made, 1);
        pause();
        _exit(0);
    }
    bool made = false;
    ASSERT_EQ(read(claimed[0], &made, 1), 1);
    close(claimed[0]);
    close(claimed[1]);
    EXPECT_TRUE(made) << "the other copy removed the old contents and claimed the name";
    // Delete refuses while the name holds another process's live claim and leaves that file in
    // place.
    EXPECT_FALSE(shadow->Delete());
    EXPECT_EQ(NamesIn(temporary->NativePath()), std::vector<std::string>{"prefs000001"});

    // Once that copy is gone, its claim is dead, and the holder's delete removes it.
    kill(other, SIGKILL);
    waitpid(other, nullptr, 0);
    // With the other process dead, its claim is dead too, and the holder's delete removes the
    // name.
    EXPECT_TRUE(shadow->Delete());
    EXPECT_EQ(NamesIn(temporary->NativePath()), std::vector<std::string>{});
    EXPECT_EQ(ReadBytes(prefs), "new");
}

// Another copy removed the temporary folder since it was looked up: the claim is made in the folder
// at its path again, made there by this claim or by a third copy, checked as the look-up checks it;
// never through a link put there instead.
TEST(FolderItem, AClaimInARemovedTemporaryFolderIsMadeInTheCheckedFolderAtItsPath)
{
    // The three states the temporary folder's path may be in when the claim is made after the
    // folder was removed.
    enum class Then { NothingThere, MadeAgain, ALink };
    for (const Then then : {Then::NothingThere, Then::MadeAgain, Then::ALink}) {
        SCOPED_TRACE(static_cast<int>(then));
        ScratchFolder folder("/dev/shm");
        const auto temporary = Item(folder / "prefs")->TemporaryFolder();
        ASSERT_TRUE(temporary);
        const std::string path = temporary->NativePath();
        // Removing the folder after the look-up stands for another copy having removed it
        // meanwhile.
        ASSERT_EQ(rmdir(path.c_str()), 0);
        fs::create_directory(folder / "elsewhere");
        if (then == Then::MadeAgain) {
            ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
        } else if (then == Then::ALink) {
            fs::create_directory_symlink(folder / "elsewhere", path);
        }
        // The child item still refers to the removed folder's path.
        const auto claim = temporary->Child("prefs000001");
        if (then == Then::ALink) {
            // A symbolic link at the folder's path makes the claim fail, so nothing is ever
            // created through the link.
            EXPECT_EQ(claim->ClaimName(), FolderItem::Claim::Failed);
        } else {
            EXPECT_EQ(claim->ClaimName(), FolderItem::Claim::Made);
            EXPECT_TRUE(claim->HoldsClaim());
            EXPECT_EQ(NamesIn(path), std::vector<std::string>{"prefs000001"});
        }
        // In every case the link target stays empty.
        EXPECT_EQ(NamesIn(folder / "elsewhere"), std::vector<std::string>{});
    }
}

// The system's temporary folder on the file's own file system, reached through another mount of it
// (a bind mount), from which nothing can be renamed into the file's folder: the temporary folder
// is then the one beside the file, from which a file moves into the folder by a rename, also where
// the system does not tell the mounts apart.
TEST(FolderItem, TheTemporaryFolderIsOnTheFilesOwnMount)
{
    // Runs twice, once with mount identity visible and once with the seam hiding it, so the choice
    // of folder cannot rely on telling the mounts apart.
    for (const bool untold : {false, true}) {
        SCOPED_TRACE(untold ? "mounts untold" : "mounts told");
        ScratchFolder folder;
        for (const char* sub : {"prefs", "tmp", "elsewhere"}) {
            fs::create_directory(folder / sub);
        }
        const pid_t child = fork();
        if (child == 0) {
            // A private mount namespace keeps the bind mount inside the child; binding elsewhere
            // onto tmp puts TMPDIR on the same device as prefs but on another mount, where renames
            // between them fail.
            if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                mount((folder / "elsewhere").c_str(), (folder / "tmp").c_str(), nullptr, MS_BIND, nullptr) != 0) {
                _exit(2);
            }
            // Pointing TMPDIR at the bound folder offers the system temporary folder as a
            // candidate that shares the file's device.
            setenv("TMPDIR", (folder / "tmp").c_str(), 1);
            SetMountsUntold(untold);
            const auto temporary = Item(folder / "prefs/file")->TemporaryFolder();
            // Exit code 1 reports that the folder beside the file was not chosen.
            if (!temporary || temporary->NativePath() != folder / "prefs/.kalmeno-temp") {
                _exit(1);
            }
            const auto shadow = Item(temporary->NativePath() + "/shadow");
            WriteBytes(shadow->NativePath(), "new");
            // An unchanged inode after the move shows that a rename took place and not a copy.
            const ino_t inode = StatOf(shadow->NativePath()).st_ino;
            _exit(shadow->MoveFileTo(Item(folder / "prefs/file")) && StatOf(folder / "prefs/file").st_ino == inode
                      ? 0
                      : 3);
        }
        int status = -1;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        // Exit code 2 reports that namespace or mount setup failed, most likely for lack of
        // rights.
        if (WEXITSTATUS(status) == 2) {
            GTEST_SKIP() << "cannot bind-mount here";
        }
        EXPECT_EQ(WEXITSTATUS(status), 0) << "1: not the folder beside the file; 3: not moved by a rename";
    }
}

// Folder and volume numbers come from a file's path alone, so they work for files that do not
// exist.
TEST(FolderItem, VolumeAndFolderNumbers)
{
    ScratchFolder disk;
    ScratchFolder shm("/dev/shm");
    auto a = Item(disk / "a");
    // Two files in the same folder share a folder number, and a folder on another file system gets
    // a different one.
    EXPECT_EQ(a->MacDirID(), Item(disk / "b")->MacDirID());
    EXPECT_NE(a->MacDirID(), Item(shm / "a")->MacDirID());
    EXPECT_EQ(a->MacVRefNum(), Item(disk / "b")->MacVRefNum());
    EXPECT_NE(a->MacVRefNum(), Item(shm / "a")->MacVRefNum());
    // Volume numbers are negative, and equal only within one file system.
    EXPECT_LT(a->MacVRefNum(), 0);
}

// Delete reports success only when something was removed, and never removes a folder that still
// has entries.
TEST(FolderItem, DeleteRemovesFilesAndEmptyFolders)
{
    ScratchFolder folder;
    auto file = Item(folder.Write("f", "x"));
    EXPECT_TRUE(file->Delete());
    EXPECT_FALSE(file->Exists());
    EXPECT_FALSE(file->Delete());
    fs::create_directories(folder / "d/e");
    // d still contains e, so its delete fails until e is gone.
    EXPECT_FALSE(Item(folder / "d")->Delete());
    EXPECT_TRUE(Item(folder / "d/e")->Delete());
}

// Opening broken, empty, missing or mismatched media gives null instead of an error, and a folder
// never opens as media.
TEST(FolderItem, BadMediaGiveNull)
{
    ScratchFolder folder;
    const std::string png = MediaFiles::Png(60, 52);
    const std::string wav = MediaFiles::Wav();
    folder.Write("good.png", png);
    folder.Write("cut.png", png.substr(0, png.size() / 2));
    folder.Write("garbage.png", std::string(500, '\x17'));
    folder.Write("empty.png", "");
    folder.Write("good.wav", wav);
    folder.Write("cut.wav", wav.substr(0, wav.size() - 100));
    folder.Write("header.wav", wav.substr(0, 30));
    folder.Write("garbage.wav", "RIFF\xff\xff\xff\xffWAVEjunk" + std::string(60, '\x7f'));
    // PNG bytes under a .wav name fail as a sound, so the name alone never decides the format.
    folder.Write("image.wav", png);
    fs::create_directory(folder / "folder.png");

    auto good = Item(folder / "good.png")->OpenAsPicture();
    ASSERT_TRUE(good);
    EXPECT_EQ(good->Width(), 60);
    EXPECT_EQ(good->Graphics()->Pixel(5, 5), Color(10, 20, 30));
    // A valid WAV file still fails to open as a picture.
    for (const char* name : {"cut.png", "garbage.png", "empty.png", "missing.png", "folder.png", "good.wav"}) {
        EXPECT_FALSE(Item(folder / name)->OpenAsPicture()) << name;
    }
    EXPECT_TRUE(Item(folder / "good.wav")->OpenAsSound());
    for (const char* name : {"cut.wav", "header.wav", "garbage.wav", "image.wav", "missing.wav", "folder.png"}) {
        EXPECT_FALSE(Item(folder / name)->OpenAsSound()) << name;
    }
}

// Play reports through the test observer instead of failing; the default volume is 100.
TEST(Sound, PlayReportsItsVolumeAndNeverFails)
{
    ScratchFolder folder;
    auto sound = Item(folder.Write("click.wav", MediaFiles::Wav()))->OpenAsSound();
    ASSERT_TRUE(sound);
    std::vector<Int32> volumes;
    // The observer receives the sound object itself, checked by address, along with the volume at
    // each play.
    SetSoundPlayObserver([&](const Sound& played, Int32 volume) {
        EXPECT_EQ(&played, sound.get());
        volumes.push_back(volume);
    });
    sound->Play();
    sound->Volume = 40;
    sound->Play();
    sound->Play();
    // With the observer cleared, the fourth play is not recorded, which gives three volumes.
    SetSoundPlayObserver(nullptr);
    sound->Play();
    EXPECT_EQ(volumes, (std::vector<Int32>{100, 40, 40}));
}

// The preferences folder follows XDG_CONFIG_HOME and is created when missing, and the resources
// folder follows the override, giving null when the override names no folder.
TEST(SpecialFolder, PreferencesAndResourcesFolders)
{
    ScratchFolder folder;
    // The old value is copied before setenv, which may invalidate the pointer getenv returned.
    const char* old = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = old ? old : "";
    setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    auto preferences = SpecialFolder::Preferences();
    ASSERT_TRUE(preferences);
    // The config folder did not exist before, so Directory being true shows that Preferences
    // created it.
    EXPECT_EQ(preferences->NativePath(), folder / "config");
    EXPECT_TRUE(preferences->Directory());
    if (old) {
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }

    // Clearing the override with nullopt afterwards keeps later tests from seeing this scratch
    // folder.
    SetResourcesFolderOverride(folder.Path());
    EXPECT_EQ(ResourcesFolder()->NativePath(), folder.Path());
    SetResourcesFolderOverride(folder / "missing");
    EXPECT_FALSE(ResourcesFolder());
    SetResourcesFolderOverride(std::nullopt);
}

namespace {

// A file system without extended attributes (ramfs) mounted for one test, and the layer's
// code record kept in a scratch folder. Needs the right to mount; the test is skipped without.
class NoAttributesTest : public testing::Test {
protected:
    // XDG_STATE_HOME is set before mounting, so the code record lands in a scratch folder whether
    // or not the mount succeeds.
    void SetUp() override
    {
        const char* old = std::getenv("XDG_STATE_HOME");
        itsOldState = old ? std::optional<std::string>(old) : std::nullopt;
        setenv("XDG_STATE_HOME", (itsState / "state").c_str(), 1);
        // Mounting needs the right to mount; without it the test is skipped, and TearDown still
        // restores the environment.
        itsMounted = mount("ramfs", itsRamfs.Path().c_str(), "ramfs", 0, nullptr) == 0;
        if (!itsMounted) {
            GTEST_SKIP() << "cannot mount a ramfs here";
        }
    }
    void TearDown() override
    {
        // Only a successful mount is undone, and members are destroyed after TearDown, so the
        // ramfs folder is removed after it is unmounted.
        if (itsMounted) {
            umount(itsRamfs.Path().c_str());
        }
        if (itsOldState) {
            setenv("XDG_STATE_HOME", itsOldState->c_str(), 1);
        } else {
            unsetenv("XDG_STATE_HOME");
        }
    }

    // Declared first so it is destroyed last, after TearDown has unmounted the ramfs from it.
    ScratchFolder itsRamfs;
    ScratchFolder itsState;
    ScratchFolder itsDisk;

private:
    // Tells TearDown whether there is a mount to undo.
    bool itsMounted = false;
    std::optional<std::string> itsOldState;
};

} // namespace

// On a ramfs, codes go to the record file, and they must match a file only while it is the same
// file, including across moves to and from a disk.
TEST_F(NoAttributesTest, CodesRoundTripAndFollowMoves)
{
    const std::string path = itsRamfs.Write("prefs", "001");
    EXPECT_TRUE(Item(path)->SetMacType("PREF"));
    EXPECT_TRUE(Item(path)->SetMacCreator("KLMa"));
    EXPECT_EQ(Item(path)->MacType(), "PREF");
    EXPECT_EQ(Item(path)->MacCreator(), "KLMa");
    // The record is kept under the state folder in a kalmeno subfolder.
    EXPECT_TRUE(fs::exists(itsState / "state/kalmeno/file-codes"));
    EXPECT_EQ(Item(itsRamfs.Write("plain", "001"))->MacType(), "");

    // Replaced by another program: not taken for the file with codes.
    itsRamfs.Write("other", "002");
    // The renamed file has a new identity, so the record does not give it the old codes.
    fs::rename(itsRamfs / "other", itsRamfs / "prefs");
    EXPECT_EQ(Item(path)->MacCreator(), "");

    // Out to the disk and back, across file systems both ways.
    auto file = Item(itsRamfs.Write("shadow", "00D"));
    file->SetMacType("PREF");
    file->SetMacCreator("KLMa");
    // A move across file systems copies the file, so its codes are carried over explicitly and not
    // found through the old file's identity.
    ASSERT_TRUE(file->MoveFileTo(Item(itsDisk / "prefs")));
    EXPECT_EQ(Item(itsDisk / "prefs")->MacCreator(), "KLMa");
    // The same item moves back onto the ramfs, and its codes and contents come back unchanged.
    ASSERT_TRUE(file->MoveFileTo(Item(itsRamfs / "back")));
    EXPECT_EQ(Item(itsRamfs / "back")->MacType(), "PREF");
    EXPECT_EQ(Item(itsRamfs / "back")->MacCreator(), "KLMa");
    EXPECT_EQ(ReadBytes(itsRamfs / "back"), "00D");
}
