#include "components/shadowfiler/ShadowFiler.h"

#include "framework/FolderItem.h"
#include "framework/MemoryBlock.h"
#include "framework/TextOutputStream.h"
#include "framework/Thread.h"
#include "framework/qt/LayerAccess.h"
#include "tests/components/UserFolders.h"
#include "tests/components/shadowfiler/AllocationFailure.h"
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <utility>

namespace {

// Reaches the filer's protected parts and notes each exchange it tries.
class ObservedFiler : public ShadowFiler {
public:
    int exchanges = 0;
    bool exchanged = false;

    bool Exchange(const std::shared_ptr<FolderItem>& file1, const std::shared_ptr<FolderItem>& file2)
    {
        return TbExchangeFiles(file1, file2);
    }
    std::string Record(int which) const
    {
        const auto& record = which == 1 ? TheFSSP1 : TheFSSP2;
        return record ? record->StringValue(0, record->Size()) : std::string();
    }
    bool RecordsAvail() const { return IsFsspAvail; }

protected:
    bool TbExchangeFiles(const std::shared_ptr<FolderItem>& file1,
                         const std::shared_ptr<FolderItem>& file2) override
    {
        ++exchanges;
        exchanged = ShadowFiler::TbExchangeFiles(file1, file2);
        return exchanged;
    }
};

// 40 kanji: 120 bytes of UTF-8, 80 of MacJapanese.
std::string LongJapaneseName()
{
    std::string name;
    for (int i = 0; i < 20; ++i) {
        name += "設定";
    }
    return name;
}

void WriteThrough(ShadowFiler& filer, const std::string& bytes)
{
    const auto stream = TextOutputStream::Create(filer.RefShadowFile());
    ASSERT_TRUE(stream);
    stream->Write(bytes);
    ASSERT_TRUE(stream->Close());
}

// Names the folder's entries that were deleted or moved in while it watched.
class FolderWatch {
public:
    explicit FolderWatch(const std::string& folder) : itsFd(inotify_init1(IN_NONBLOCK))
    {
        inotify_add_watch(itsFd, folder.c_str(), IN_DELETE | IN_MOVED_TO);
    }
    ~FolderWatch() { close(itsFd); }

    std::vector<std::pair<std::string, std::string>> Events() const
    {
        std::vector<std::pair<std::string, std::string>> events;
        alignas(inotify_event) char buffer[8192];
        ssize_t got = 0;
        while ((got = read(itsFd, buffer, sizeof buffer)) > 0) {
            for (char* at = buffer; at < buffer + got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                events.emplace_back(event->mask & IN_DELETE ? "delete" : "moved in", event->name);
                at += sizeof(inotify_event) + event->len;
            }
        }
        return events;
    }

private:
    int itsFd;
};

// Another copy of the game quitting, and a third starting: in its first slice, which comes at the
// filer's first yield, it removes the emptied temporary folder and makes it again.
class FolderMaker : public Thread {
public:
    explicit FolderMaker(std::string folder) : itsFolder(std::move(folder)) {}
    bool madeAgain = false;

protected:
    void Event_Run() override { madeAgain = rmdir(itsFolder.c_str()) == 0 && mkdir(itsFolder.c_str(), 0700) == 0; }

private:
    std::string itsFolder;
};

class ShadowFilerTest : public ::testing::Test {
protected:
    UserFolders scratch;
    std::shared_ptr<FolderItem> prefs = std::make_shared<FolderItem>(scratch.Prefs());

    std::shared_ptr<FolderItem> File(const std::string& name, const std::string& contents)
    {
        WriteBytes(scratch.Prefs() + "/" + name, contents);
        return prefs->Child(name);
    }
};

TEST_F(ShadowFilerTest, NewFilerHoldsNothingUntilConstructed)
{
    ShadowFiler filer;
    EXPECT_EQ(filer.RefShadowFile(), nullptr);
    EXPECT_FALSE(filer.RefShadowAvail());
    EXPECT_EQ(filer.RefStatus(), 0);
    EXPECT_EQ(filer.VersionInfo(), "2011-11-25,1");
}

TEST_F(ShadowFilerTest, ShadowNameIsCutByWholeCharactersToTwentyFiveBytes)
{
    const std::pair<std::string, std::string> cases[] = {
        {"Kalmenoの設定", "Kalmenoの設定"},
        {"abcdefghijklmnopqrstuvwxy", "abcdefghijklmnopqrstuvwxy"},
        {"abcdefghijklmnopqrstuvwxyz0123", "abcdefghijklmnopqrstuvwxy"},
        // The three bytes of the last character go together: 23 bytes remain, not 25.
        {"abcdefghijklmnopqrstuvw設", "abcdefghijklmnopqrstuvw"},
        {"éééééééééééééé", "éééééééééééé"},
    };
    for (const auto& [name, kept] : cases) {
        SCOPED_TRACE(name);
        const auto target = prefs->Child(name);
        std::shared_ptr<FolderItem> shadow;
        {
            ShadowFiler filer;
            filer.Constructor(target);
            EXPECT_EQ(filer.RefStatus(), 1);
            EXPECT_TRUE(filer.RefShadowAvail());
            shadow = filer.RefShadowFile();
            ASSERT_TRUE(shadow);
            EXPECT_EQ(shadow->Name(), kept + "000001");
            EXPECT_EQ(shadow->Parent()->NativePath(), target->TemporaryFolder()->NativePath());
            EXPECT_TRUE(shadow->Exists()) << "the name is claimed at once";
            EXPECT_EQ(ReadBytes(shadow->NativePath()), "");
        }
        EXPECT_FALSE(shadow->Exists()) << "a claim never written goes with its filer";
        EXPECT_FALSE(target->Exists());
    }
}

TEST_F(ShadowFilerTest, TakenShadowNamesAreSkippedAndLeftAlone)
{
    const auto target = File("Kalmenoの設定", "00D");
    const auto temporary = target->TemporaryFolder();
    WriteBytes(temporary->NativePath() + "/Kalmenoの設定000001", "stray");

    ShadowFiler filer;
    filer.Constructor(target);
    EXPECT_EQ(filer.RefShadowFile()->Name(), "Kalmenoの設定000002");
    WriteThrough(filer, "00A");
    filer.CleanUp();
    EXPECT_EQ(ReadBytes(temporary->NativePath() + "/Kalmenoの設定000001"), "stray");
    EXPECT_EQ(ReadBytes(target->NativePath()), "00A");
}

TEST_F(ShadowFilerTest, EachFilerClaimsAShadowOfItsOwnAndOnlyAWrittenOneReplacesTheTarget)
{
    const auto target = File("Kalmenoの設定", "old contents");
    const std::string temporary = target->TemporaryFolder()->NativePath();
    ShadowFiler unwritten;
    ShadowFiler emptied;
    auto dropped = std::make_unique<ShadowFiler>();
    unwritten.Constructor(target);
    emptied.Constructor(target);
    dropped->Constructor(target);
    EXPECT_EQ(unwritten.RefShadowFile()->Name(), "Kalmenoの設定000001");
    EXPECT_EQ(emptied.RefShadowFile()->Name(), "Kalmenoの設定000002");
    EXPECT_EQ(dropped->RefShadowFile()->Name(), "Kalmenoの設定000003");

    unwritten.CleanUp();
    EXPECT_EQ(unwritten.RefStatus(), 2);
    EXPECT_EQ(ReadBytes(target->NativePath()), "old contents") << "a shadow never written changes nothing";
    WriteThrough(*dropped, "");
    dropped.reset();
    EXPECT_EQ(NamesIn(temporary), (std::vector<std::string>{"Kalmenoの設定000002", "Kalmenoの設定000003"}))
        << "a dropped filer leaves what was written, and only that";

    // Written empty, even at once: that is new contents.
    WriteThrough(emptied, "");
    emptied.CleanUp();
    EXPECT_EQ(ReadBytes(target->NativePath()), "");
    EXPECT_TRUE(target->Exists());
}

TEST_F(ShadowFilerTest, FirstWriteMovesTheShadowIntoPlaceWithoutExchange)
{
    const auto target = prefs->Child("Kalmenoの設定");
    ObservedFiler filer;
    filer.Constructor(target);
    const auto shadow = filer.RefShadowFile();
    const std::string shadowPath = shadow->NativePath();
    WriteThrough(filer, "001");
    ASSERT_TRUE(shadow->SetMacType("PREF"));

    filer.CleanUp();
    EXPECT_EQ(filer.exchanges, 0);
    EXPECT_EQ(ReadBytes(target->NativePath()), "001");
    EXPECT_EQ(target->MacType(), "PREF");
    EXPECT_FALSE(std::filesystem::exists(shadowPath));
    EXPECT_EQ(filer.RefStatus(), 2);
    EXPECT_EQ(filer.RefShadowFile(), nullptr);
    EXPECT_FALSE(filer.RefShadowAvail());
}

TEST_F(ShadowFilerTest, ExchangeGivesTheTargetTheNewContentsInItsPlace)
{
    const auto target = File("Kalmenoの設定", "old contents");
    ObservedFiler filer;
    filer.Constructor(target);
    ASSERT_TRUE(filer.RecordsAvail());
    const auto shadow = filer.RefShadowFile();
    const std::string shadowPath = shadow->NativePath();
    WriteThrough(filer, "new");
    ASSERT_TRUE(shadow->SetMacCreator("KLMa"));
    const ino_t shadowInode = StatOf(shadowPath).st_ino;

    filer.CleanUp();
    EXPECT_EQ(filer.exchanges, 1);
    EXPECT_TRUE(filer.exchanged);
    EXPECT_EQ(NamesIn(scratch.Prefs()), std::vector<std::string>{"Kalmenoの設定"});
    EXPECT_EQ(ReadBytes(target->NativePath()), "new");
    EXPECT_EQ(StatOf(target->NativePath()).st_ino, shadowInode);
    EXPECT_EQ(target->MacCreator(), "KLMa");
    EXPECT_FALSE(std::filesystem::exists(shadowPath)) << "the shadow held the old contents and is deleted";
    EXPECT_EQ(filer.RefStatus(), 2);
}

TEST_F(ShadowFilerTest, FileRecordsCarryFolderNumbersAndTheNameCutTo63MacJapaneseBytes)
{
    const auto longNamed = File(LongJapaneseName(), "a");
    const auto shortNamed = File("Kalmenoの設定000001", "b");
    ObservedFiler filer;
    filer.Constructor(longNamed);

    // The long name cannot be found again from its cut record, so nothing is exchanged.
    EXPECT_FALSE(filer.Exchange(longNamed, shortNamed));
    EXPECT_EQ(ReadBytes(longNamed->NativePath()), "a");
    EXPECT_EQ(ReadBytes(shortNamed->NativePath()), "b");

    std::string sjis;
    for (int i = 0; i < 20; ++i) {
        sjis += "\x90\xDD\x92\xE8";
    }
    const std::string first = filer.Record(1);
    ASSERT_EQ(first.size(), 70u);
    MemoryBlock record(70);
    record.SetStringValue(0, first);
    EXPECT_EQ(record.Int16Value(0), static_cast<std::int16_t>(longNamed->MacVRefNum()));
    EXPECT_EQ(record.Int32Value(2), longNamed->MacDirID());
    EXPECT_EQ(record.Byte(6), 63);
    EXPECT_EQ(first.substr(7), sjis.substr(0, 63));

    const std::string second = filer.Record(2);
    record.SetStringValue(0, second);
    EXPECT_EQ(record.Int16Value(0), static_cast<std::int16_t>(shortNamed->MacVRefNum()));
    EXPECT_EQ(record.Byte(6), 19);
    EXPECT_EQ(second.substr(7, 19), "Kalmeno\x82\xCC\x90\xDD\x92\xE8"
                                    "000001");
    EXPECT_EQ(second.substr(26), std::string(44, '\0')) << "bytes after the name stay as they were";
}

TEST_F(ShadowFilerTest, FailedExchangeReplacesTheTargetWithoutEverRemovingIt)
{
    const auto target = File(LongJapaneseName(), "old contents");
    ObservedFiler filer;
    filer.Constructor(target);
    const std::string shadowPath = filer.RefShadowFile()->NativePath();
    WriteThrough(filer, "new");

    const FolderWatch watch(scratch.Prefs());
    filer.CleanUp();
    EXPECT_EQ(filer.exchanges, 1);
    EXPECT_FALSE(filer.exchanged);
    EXPECT_EQ(ReadBytes(target->NativePath()), "new");
    EXPECT_FALSE(std::filesystem::exists(shadowPath));
    EXPECT_EQ(NamesIn(scratch.Prefs()), std::vector<std::string>{LongJapaneseName()});
    // One step: the target is replaced, never deleted first.
    const std::vector<std::pair<std::string, std::string>> expected{{"moved in", LongJapaneseName()}};
    EXPECT_EQ(watch.Events(), expected);
}

// Names whose file record names another file: a character MacJapanese lacks becomes "?",
// 〜 and ～ share one code that reads back as ～, and a record holds only 63 bytes.
TEST_F(ShadowFilerTest, AFileRecordThatNamesAnotherFileNeverSwapsThatFile)
{
    const std::pair<std::string, std::string> cases[] = {
        {"café", "caf?"},
        {"設定〜", "設定～"},
        {"Kalmenoの設定" + std::string(60, 'x'), "Kalmenoの設定" + std::string(50, 'x')},
    };
    for (const auto& [name, other] : cases) {
        SCOPED_TRACE(name);
        const auto target = File(name, "old contents");
        const auto unrelated = File(other, "unrelated");
        const ino_t unrelatedInode = StatOf(unrelated->NativePath()).st_ino;
        ObservedFiler filer;
        filer.Constructor(target);
        const std::string shadowPath = filer.RefShadowFile()->NativePath();
        WriteThrough(filer, "new");

        filer.CleanUp();
        EXPECT_EQ(filer.exchanges, 1);
        EXPECT_FALSE(filer.exchanged);
        EXPECT_EQ(ReadBytes(target->NativePath()), "new") << "replaced by name instead";
        EXPECT_EQ(ReadBytes(unrelated->NativePath()), "unrelated");
        EXPECT_EQ(StatOf(unrelated->NativePath()).st_ino, unrelatedInode);
        EXPECT_FALSE(std::filesystem::exists(shadowPath));
        std::filesystem::remove(target->NativePath());
        std::filesystem::remove(unrelated->NativePath());
    }

    // Either record may be the one that names another file.
    const auto plain = File("plain", "plain");
    const auto lossy = File("é", "lossy");
    const auto unrelated = File("?", "unrelated");
    ObservedFiler filer;
    filer.Constructor(plain);
    EXPECT_FALSE(filer.Exchange(plain, lossy));
    EXPECT_FALSE(filer.Exchange(lossy, plain));
    EXPECT_EQ(ReadBytes(plain->NativePath()), "plain");
    EXPECT_EQ(ReadBytes(lossy->NativePath()), "lossy");
    EXPECT_EQ(ReadBytes(unrelated->NativePath()), "unrelated");
    EXPECT_TRUE(filer.Exchange(plain, unrelated)) << "names that survive the record still swap";
    EXPECT_EQ(ReadBytes(plain->NativePath()), "unrelated");
    filer.Abort();
}

TEST_F(ShadowFilerTest, WithoutFileRecordsTheShadowReplacesTheTargetWithoutExchange)
{
    const auto target = File("Kalmenoの設定", "old contents");
    ObservedFiler filer;
    int refused = 0;
    {
        const AllocationFailure noMemory(70);
        filer.Constructor(target);
        refused = noMemory.Refused();
    }
    EXPECT_EQ(refused, 2) << "both records were refused";
    EXPECT_EQ(filer.RefStatus(), -1);
    EXPECT_TRUE(filer.RefShadowAvail());
    EXPECT_FALSE(filer.RecordsAvail());
    WriteThrough(filer, "new");

    filer.CleanUp();
    EXPECT_EQ(filer.exchanges, 0);
    EXPECT_EQ(ReadBytes(target->NativePath()), "new");
    EXPECT_EQ(filer.RefStatus(), 2);
}

TEST_F(ShadowFilerTest, WithoutTemporaryFolderTheTargetItselfIsHandedOut)
{
    const auto target = prefs->Child("missing folder")->Child("Kalmenoの設定");
    ShadowFiler filer;
    filer.Constructor(target);
    EXPECT_EQ(filer.RefStatus(), -2);
    EXPECT_FALSE(filer.RefShadowAvail());
    EXPECT_EQ(filer.RefShadowFile(), target);
    filer.CleanUp();
    EXPECT_EQ(filer.RefStatus(), 2);
    EXPECT_EQ(filer.RefShadowFile(), nullptr);
    EXPECT_TRUE(NamesIn(scratch.Prefs()).empty());
}

// Other copies of the game quit, each removing the emptied temporary folder, just as a save opens
// the folder or claims its shadow in it, again and again: the save still goes through a shadow
// (the file is replaced, never written in place), and leaves nothing. On a tmpfs.
TEST(ShadowFilerFoldersTest, ASaveWhoseTemporaryFolderIsRemovedAgainAndAgainStillGoesThroughAShadow)
{
    constexpr int Removals = 5;
    for (const bool atTheClaim : {false, true}) {
        SCOPED_TRACE(atTheClaim ? "removed as the shadow is claimed" : "removed as the folder is opened");
        const UserFolders scratch("/dev/shm");
        const auto target = std::make_shared<FolderItem>(scratch.Prefs() + "/Kalmenoの設定");
        WriteBytes(target->NativePath(), "old");
        const ino_t oldInode = StatOf(target->NativePath()).st_ino;
        const std::string temporary = scratch.Temporary() + "/kalmeno-" + std::to_string(getuid());
        const pid_t copy = StartChild([&] {
            if (!StopForTracing(Stops::AtEveryCall)) {
                _exit(2);
            }
            ShadowFiler filer;
            filer.Constructor(target);
            const auto stream = TextOutputStream::Create(filer.RefShadowFile());
            stream->Write("new");
            stream->Close();
            filer.CleanUp();
            FolderAccess::RemoveMadeTemporaryFolders();
        });
        ASSERT_TRUE(TakeUpTracing(copy));
        const auto removedThere = [&](const TracedCall& call) {
            const auto flags = call.arguments[2];
            return call.number == SYS_openat && (flags & O_NOFOLLOW) != 0 &&
                   (atTheClaim
                        ? (flags & O_CREAT) != 0 && TextInChild(copy, call.arguments[1]) == "Kalmenoの設定000001"
                        : (flags & O_DIRECTORY) != 0 && TextInChild(copy, call.arguments[1]) == temporary);
        };
        for (int removal = 1; removal <= Removals; ++removal) {
            ASSERT_EQ(RunToCall(copy, removedThere), TracedRun::Held) << "removal " << removal;
            ASSERT_EQ(rmdir(temporary.c_str()), 0) << "removal " << removal;
        }
        std::string ended = "was not traced";
        const auto nowhere = [](const TracedCall&) { return false; };
        EXPECT_EQ(RunToCall(copy, nowhere, &ended), TracedRun::Finished);
        EXPECT_EQ(ended, "");
        EXPECT_EQ(ReadBytes(target->NativePath()), "new");
        EXPECT_NE(StatOf(target->NativePath()).st_ino, oldInode) << "the file was written in place";
        EXPECT_FALSE(std::filesystem::exists(temporary));
    }
}

// The shadow is claimed in the folder made again, which this run then removes at its end too. On a
// tmpfs, where the folder made again has an inode number of its own.
TEST(ShadowFilerFoldersTest, ATemporaryFolderMadeAgainBeforeTheClaimIsClaimedInAndRemovedAtTheEnd)
{
    const UserFolders scratch("/dev/shm");
    WriteBytes(scratch.Prefs() + "/Kalmenoの設定", "00D");
    const auto target = std::make_shared<FolderItem>(scratch.Prefs() + "/Kalmenoの設定");
    const std::string temporary = target->TemporaryFolder()->NativePath();
    FolderMaker maker(temporary);
    maker.Run();
    ShadowFiler filer;
    filer.Constructor(target);
    ASSERT_TRUE(maker.madeAgain) << "the folder was made again between the look-up and the claim";
    ASSERT_TRUE(filer.RefShadowAvail());
    WriteThrough(filer, "00A");
    filer.CleanUp();
    EXPECT_EQ(ReadBytes(target->NativePath()), "00A");
    FolderAccess::RemoveMadeTemporaryFolders();
    EXPECT_FALSE(std::filesystem::exists(temporary));
}

// Lets another copy's save run as soon as its exchange is done, before it deletes its shadow.
class InterruptedFiler : public ShadowFiler {
public:
    explicit InterruptedFiler(std::function<void()> afterExchange) : itsAfterExchange(std::move(afterExchange)) {}

protected:
    bool TbExchangeFiles(const std::shared_ptr<FolderItem>& file1,
                         const std::shared_ptr<FolderItem>& file2) override
    {
        const bool exchanged = ShadowFiler::TbExchangeFiles(file1, file2);
        itsAfterExchange();
        return exchanged;
    }

private:
    std::function<void()> itsAfterExchange;
};

// Another copy of the game, a process of its own that has used the temporary folder already: it
// saves once when told, and ends.
class OtherCopy {
public:
    explicit OtherCopy(const std::shared_ptr<FolderItem>& target)
    {
        if (pipe(itsReady) != 0 || pipe(itsGo) != 0) {
            return;
        }
        itsProcess = StartChild([&] {
            char signal = target->TemporaryFolder() ? 'y' : 'n';
            (void)!write(itsReady[1], &signal, 1);
            if (read(itsGo[0], &signal, 1) != 1) {
                return;
            }
            ShadowFiler filer;
            filer.Constructor(target);
            WriteThrough(filer, "B");
            filer.CleanUp();
            FolderAccess::RemoveMadeTemporaryFolders();
        });
        char signal = 0;
        itsUsedFolder = read(itsReady[0], &signal, 1) == 1 && signal == 'y';
    }
    ~OtherCopy()
    {
        KillChild(itsProcess);
        for (const int fd : {itsReady[0], itsReady[1], itsGo[0], itsGo[1]}) {
            close(fd);
        }
    }
    OtherCopy(const OtherCopy&) = delete;
    OtherCopy& operator=(const OtherCopy&) = delete;

    bool UsedFolder() const { return itsUsedFolder; }
    void SaveAndEnd()
    {
        (void)!write(itsGo[1], "g", 1);
        waitpid(itsProcess, nullptr, 0);
        itsProcess = -1;
    }

private:
    int itsReady[2] = {-1, -1};
    int itsGo[2] = {-1, -1};
    pid_t itsProcess = -1;
    bool itsUsedFolder = false;
};

// Two copies' saves, one after the other, by hand. Copy A's shadow takes the file's place while A
// still lives (its shadow item outlives its CleanUp here); copy B's exchange then puts A's file in
// the temporary folder under B's shadow name, and B ends. Once A ends too, nothing is left, neither
// the file nor the folder, wherever A's file went: under A's own name again, under another, in a
// folder made again at the same path after A emptied it or after a sweep emptied it during A's
// exchange, and after a first save that moved the shadow into place. On a tmpfs, where the folder
// made again has an inode number of its own.
TEST(ShadowFilerFoldersTest, AFileAnExchangePutsInTheTemporaryFolderGoesWithItsClaim)
{
    enum class Between { SameFolder, DuringTheExchange, FolderMadeAgain, SweptAndMadeAgain, FirstSave };
    const std::pair<Between, const char*> cases[] = {
        {Between::SameFolder, "B claimed A's name again"},
        {Between::DuringTheExchange, "B saved between A's exchange and A's deleting the shadow"},
        {Between::FolderMadeAgain, "B made the folder again that A emptied"},
        {Between::SweptAndMadeAgain, "B made the folder again that a sweep emptied during A's exchange"},
        {Between::FirstSave, "A's shadow was moved into place"},
    };
    for (const auto& [between, trace] : cases) {
        SCOPED_TRACE(trace);
        const UserFolders scratch("/dev/shm");
        const auto target = std::make_shared<FolderItem>(scratch.Prefs() + "/Kalmenoの設定");
        if (between != Between::FirstSave) {
            WriteBytes(target->NativePath(), "old");
        }
        OtherCopy copyB(target);
        ASSERT_TRUE(copyB.UsedFolder());
        std::string temporary;
        InterruptedFiler copyA([&] {
            if (between == Between::SweptAndMadeAgain) {
                // The old contents, which no process holds, under A's shadow name.
                EXPECT_TRUE(std::filesystem::remove(temporary + "/Kalmenoの設定000001"));
                EXPECT_EQ(rmdir(temporary.c_str()), 0);
            }
            if (between == Between::DuringTheExchange || between == Between::SweptAndMadeAgain) {
                copyB.SaveAndEnd();
            }
        });
        copyA.Constructor(target);
        std::shared_ptr<FolderItem> shadowA = copyA.RefShadowFile();
        temporary = shadowA->Parent()->NativePath();
        WriteThrough(copyA, "A");
        copyA.CleanUp();
        if (between == Between::FolderMadeAgain) {
            ASSERT_EQ(rmdir(temporary.c_str()), 0) << "a copy that quits removes the emptied folder";
        }
        if (between == Between::SameFolder || between == Between::FolderMadeAgain ||
            between == Between::FirstSave) {
            copyB.SaveAndEnd();
        }
        shadowA = nullptr;
        FolderAccess::RemoveMadeTemporaryFolders();
        EXPECT_EQ(ReadBytes(target->NativePath()), "B");
        EXPECT_FALSE(std::filesystem::exists(temporary)) << testing::PrintToString(NamesIn(temporary));
    }
}

// A temporary folder that holds no more files (here a tmpfs without free inodes): the filer hands
// out the target, never a shadow it could not claim.
TEST_F(ShadowFilerTest, AShadowThatCannotBeClaimedIsNeverHandedOut)
{
    const std::string result = RunInChild([&]() -> std::string {
        // The file system's root, the file and the temporary folder beside it: no inode is left.
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("none", scratch.Prefs().c_str(), "tmpfs", 0, "nr_inodes=3") != 0) {
            return "skip";
        }
        const auto target = File("Kalmenoの設定", "00D");
        const auto temporary = target->TemporaryFolder();
        if (!temporary || temporary->NativePath() != scratch.Prefs() + "/.kalmeno-temp") {
            return "no temporary folder beside the file";
        }
        ShadowFiler filer;
        filer.Constructor(target);
        if (filer.RefShadowAvail() || filer.RefStatus() != ShadowFiler::NoTemporaryFolder ||
            filer.RefShadowFile() != target) {
            return "status " + std::to_string(filer.RefShadowAvail()) + " " + std::to_string(filer.RefStatus());
        }
        filer.CleanUp();
        return ReadBytes(target->NativePath()) == "00D" ? "" : "the target was touched";
    });
    if (result == "skip") {
        GTEST_SKIP() << "cannot mount a tmpfs here";
    }
    EXPECT_EQ(result, "");
}

TEST_F(ShadowFilerTest, FolderTargetGetsNothingAndIsNotTouched)
{
    const auto folder = prefs->Child("a folder");
    std::filesystem::create_directory(folder->NativePath());
    WriteBytes(folder->NativePath() + "/inside", "kept");

    ShadowFiler filer;
    filer.Constructor(folder);
    EXPECT_EQ(filer.RefStatus(), 0);
    EXPECT_EQ(filer.RefShadowFile(), nullptr);
    EXPECT_FALSE(filer.RefShadowAvail());
    filer.CleanUp();
    EXPECT_EQ(filer.RefStatus(), 2);
    EXPECT_TRUE(folder->Directory());
    EXPECT_EQ(ReadBytes(folder->NativePath() + "/inside"), "kept");
}

TEST_F(ShadowFilerTest, AbortDeletesTheShadowAndLeavesTheTarget)
{
    const auto target = File("Kalmenoの設定", "old contents");
    ShadowFiler filer;
    filer.Constructor(target);
    const std::string shadowPath = filer.RefShadowFile()->NativePath();
    WriteThrough(filer, "new");

    filer.Abort();
    EXPECT_EQ(filer.RefStatus(), 3);
    EXPECT_EQ(filer.RefShadowFile(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(shadowPath));
    EXPECT_EQ(ReadBytes(target->NativePath()), "old contents");

    ShadowFiler unwritten;
    unwritten.Constructor(target);
    unwritten.Abort();
    EXPECT_EQ(unwritten.RefStatus(), 3);
    EXPECT_EQ(ReadBytes(target->NativePath()), "old contents");
}

// Whether this process has a mount namespace of its own now: as root one is simply made; a user
// who may make a user namespace gets one there, keeping its own ids in it.
bool OwnMountNamespace()
{
    if (unshare(CLONE_NEWNS) == 0) {
        return true;
    }
    const std::string uid = std::to_string(getuid());
    const std::string gid = std::to_string(getgid());
    const auto writeAll = [](const std::string& path, const std::string& text) {
        const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
        const bool written = fd >= 0 && write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        if (fd >= 0) {
            close(fd);
        }
        return written;
    };
    return unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 && writeAll("/proc/self/setgroups", "deny") &&
           writeAll("/proc/self/uid_map", uid + " " + uid + " 1") &&
           writeAll("/proc/self/gid_map", gid + " " + gid + " 1");
}

// Every counter from 000001 to 900000 taken: the last one, 900001, is still tried; with that
// taken too there is no shadow and the target is written in place.
TEST(ShadowFilerNamesTest, CountersRunOutAfter900001)
{
    UserFolders scratch;
    const std::string noMount = "cannot mount a file system of the test's own";
    // The names cost as many inodes: a file system of the test's own holds them, in a child
    // with a mount namespace of its own, so that nothing shared fills up. On a loaded machine
    // the search takes a minute or two (tests/CMakeLists.txt gives the test ten).
    const std::string result = RunInChild(
        [&]() -> std::string {
            if (!OwnMountNamespace() || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                mount("none", scratch.Root().c_str(), "ramfs", 0, nullptr) != 0) {
                return noMount;
            }
            std::filesystem::create_directories(scratch.Prefs());
            std::filesystem::create_directories(scratch.Temporary());
            const auto target = std::make_shared<FolderItem>(scratch.Prefs())->Child("Kalmenoの設定");
            WriteBytes(target->NativePath(), "001");
            const std::string temporary = target->TemporaryFolder()->NativePath();
            const int folder = open(temporary.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            WriteBytes(temporary + "/taken", "");
            // Names within the open folder: each link costs one look-up, not one per folder above.
            char name[64];
            for (int n = 1; n <= 900000; ++n) {
                snprintf(name, sizeof name, "Kalmenoの設定%06d", n);
                if (linkat(folder, "taken", folder, name, 0) != 0) {
                    close(folder);
                    return "cannot take counter " + std::to_string(n);
                }
            }
            close(folder);

            ShadowFiler last;
            last.Constructor(target);
            if (last.RefStatus() != 1 || last.RefShadowFile()->Name() != "Kalmenoの設定900001") {
                return "the last counter was not tried";
            }
            // The first filer's claim takes the last name.
            ShadowFiler none;
            none.Constructor(target);
            if (none.RefStatus() != -3 || none.RefShadowAvail() || none.RefShadowFile() != target) {
                return "a shadow was found after the last counter";
            }
            return "";
        },
        590);
    if (result == noMount) {
        GTEST_SKIP() << result;
    }
    EXPECT_EQ(result, "");
}

} // namespace
