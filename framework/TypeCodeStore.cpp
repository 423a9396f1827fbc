#include "framework/TypeCodeStore.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Records beyond this many, the oldest first, are dropped.
constexpr std::size_t MaxRecords = 512;
// A record file longer than this was not written here: what lies beyond is not read.
constexpr std::size_t LongestRecordFile = 1 << 20;
// How many rounds a change makes at most (see SetCode). A round goes again when the writer finds
// or displaces a record that another writer put in place since it last looked; eight writers at
// full speed without the lock take some tens. Within the bound nothing is lost. At the bound the
// change fails, and if its last round displaced another writer's record, what only that record
// held is lost with it.
constexpr int PlacingRounds = 1000;

struct Record {
    unsigned long long device = 0;
    unsigned long long inode = 0;
    long long size = 0;
    long long modified = 0;
    String key;
    String code;

    bool SameFile(const Record& other) const
    {
        return device == other.device && inode == other.inode && key == other.key;
    }
};

String ToHex(const String& bytes)
{
    static constexpr char Digits[] = "0123456789abcdef";
    String hex;
    for (unsigned char c : bytes) {
        hex += Digits[c >> 4];
        hex += Digits[c & 0xF];
    }
    return hex;
}

String FromHex(const String& hex)
{
    String bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    }
    return bytes;
}

// The file's identity, and its size and modification time at this moment.
bool Describe(const String& filePath, const String& key, Record& record)
{
    struct stat info = {};
    if (stat(filePath.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return false;
    }
    record.device = info.st_dev;
    record.inode = info.st_ino;
    record.size = info.st_size;
    record.modified = static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
    record.key = key;
    return true;
}

std::vector<Record> ParseRecords(const String& text)
{
    std::vector<Record> records;
    std::istringstream in(text);
    String line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Record r;
        String hexCode;
        if (fields >> r.device >> r.inode >> r.size >> r.modified >> r.key >> hexCode &&
            hexCode.find_first_not_of("0123456789abcdef") == String::npos) {
            r.code = FromHex(hexCode);
            records.push_back(r);
        }
    }
    return records;
}

String Lines(const std::vector<Record>& records)
{
    String text;
    for (const Record& r : records) {
        text += std::to_string(r.device) + ' ' + std::to_string(r.inode) + ' ' + std::to_string(r.size) + ' ' +
                std::to_string(r.modified) + ' ' + r.key + ' ' + ToHex(r.code) + '\n';
    }
    return text;
}

bool WriteAll(int fd, const String& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = write(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// A record file as this writer found or wrote it. The file stays open while this lives, so that
// no other file can take its inode: the writer can tell it from any file that took its place.
class RecordFile {
public:
    // No file: a record that is missing.
    RecordFile() = default;

    // The file at path as it is now. One that this user may not read is known by its identity alone
    // and holds no records; one that fails to be read whole is taken for none, so that it is never
    // replaced by a change that did not see all of it.
    static RecordFile Read(const String& path)
    {
        RecordFile file;
        // Held before the file is opened for reading: a refusal then is this file's own if the
        // name still gives it after, as a record that was replaced never comes back.
        const int held = open(path.c_str(), O_PATH | O_CLOEXEC);
        file.itsFd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        struct stat info = {};
        if (file.itsFd < 0) {
            const bool refused = errno == EACCES || errno == EPERM;
            struct stat named = {};
            file.itsFd = held;
            file.itsFound = refused && held >= 0 && fstat(held, &info) == 0 && stat(path.c_str(), &named) == 0 &&
                            named.st_dev == info.st_dev && named.st_ino == info.st_ino;
            file.itsDevice = info.st_dev;
            file.itsInode = info.st_ino;
            return file;
        }
        if (held >= 0) {
            close(held);
        }
        if (fstat(file.itsFd, &info) != 0) {
            return file;
        }
        file.itsFound = true;
        file.itsDevice = info.st_dev;
        file.itsInode = info.st_ino;
        if (!S_ISREG(info.st_mode)) {
            return file;
        }
        String text;
        char buffer[65536];
        ssize_t got = 0;
        while (text.size() < LongestRecordFile && (got = read(file.itsFd, buffer, sizeof buffer)) != 0) {
            if (got < 0 && errno != EINTR) {
                file.itsFound = false;
                return file;
            }
            text.append(buffer, static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
        }
        file.itsRecords = ParseRecords(text);
        return file;
    }

    // A new file at path that holds records; none when it cannot be written.
    static RecordFile Write(const String& path, const std::vector<Record>& records)
    {
        RecordFile file;
        unlink(path.c_str());
        file.itsFd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        struct stat info = {};
        if (file.itsFd < 0) {
            return file;
        }
        if (!WriteAll(file.itsFd, Lines(records)) || fstat(file.itsFd, &info) != 0) {
            unlink(path.c_str());
            return file;
        }
        file.itsFound = true;
        file.itsDevice = info.st_dev;
        file.itsInode = info.st_ino;
        file.itsRecords = records;
        return file;
    }

    RecordFile(RecordFile&& other) noexcept { *this = std::move(other); }

    RecordFile& operator=(RecordFile&& other) noexcept
    {
        std::swap(itsFd, other.itsFd);
        std::swap(itsFound, other.itsFound);
        std::swap(itsDevice, other.itsDevice);
        std::swap(itsInode, other.itsInode);
        std::swap(itsRecords, other.itsRecords);
        return *this;
    }

    ~RecordFile()
    {
        if (itsFd >= 0) {
            close(itsFd);
        }
    }

    bool Found() const { return itsFound; }
    const std::vector<Record>& Records() const { return itsRecords; }

    // Whether path names this file now, or nothing when this is no file.
    bool IsAt(const String& path) const
    {
        struct stat info = {};
        if (stat(path.c_str(), &info) != 0) {
            return !itsFound && errno == ENOENT;
        }
        return itsFound && info.st_dev == itsDevice && info.st_ino == itsInode;
    }

    // Whether both are the same file, or both no file.
    bool SameFile(const RecordFile& other) const
    {
        return itsFound == other.itsFound &&
               (!itsFound || (itsDevice == other.itsDevice && itsInode == other.itsInode));
    }

private:
    int itsFd = -1;
    bool itsFound = false;
    dev_t itsDevice = 0;
    ino_t itsInode = 0;
    std::vector<Record> itsRecords;
};

// The records with change made: the file's code under the key replaced, or removed for an empty
// code. Beyond MaxRecords the oldest are dropped.
std::vector<Record> Changed(std::vector<Record> records, const Record& change)
{
    std::erase_if(records, [&](const Record& r) { return r.SameFile(change); });
    if (!change.code.empty()) {
        records.push_back(change);
    }
    if (records.size() > MaxRecords) {
        records.erase(records.begin(), records.end() - MaxRecords);
    }
    return records;
}

// The records a writer put in place and those it displaced, together: of two for the same file and
// key, the one of the later modification (on a tie the one put in place); the writer's own change
// is made last, so that it holds. A code that another writer removed meanwhile comes back.
std::vector<Record> Merged(std::vector<Record> placed, const std::vector<Record>& displaced, const Record& change)
{
    for (const Record& r : displaced) {
        const auto same = std::find_if(placed.begin(), placed.end(),
                                       [&](const Record& p) { return p.SameFile(r); });
        if (same == placed.end()) {
            placed.push_back(r);
        } else if (r.modified > same->modified) {
            *same = r;
        }
    }
    return Changed(std::move(placed), change);
}

// Where the file system cannot exchange two files (NFS), the new record replaces the old one
// unseen. Under the lock that is sound against every writer that keeps to it; without the lock
// (refused, or given up after the bound) a change that another writer makes between the look
// and the replacement is lost.
bool Replace(const String& temporary, const String& path)
{
    if (std::rename(temporary.c_str(), path.c_str()) == 0) {
        return true;
    }
    unlink(temporary.c_str());
    return false;
}

// Opened for writing where that is allowed: some file systems (NFS) refuse an exclusive lock on a
// file open only for reading. A lock file left by another user (root) is locked read-only, and
// where even reading it is refused, the folder holding the record is locked instead.
int OpenLock(const String& recordPath)
{
    const String lock = recordPath + ".lock";
    int fd = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        fd = open(lock.c_str(), O_RDONLY | O_CLOEXEC);
    }
    if (fd < 0 && errno == EACCES) {
        fd = open(std::filesystem::path(recordPath).parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    return fd;
}

// Keeps other processes from changing the record while this one reads, changes and replaces
// it. The lock is an flock on a file beside the record (OpenLock): it ends with the process that
// holds it, so a run that was killed never blocks the next. Where the file system offers no locks,
// or another process holds it far longer than any change takes (a stopped process), the change
// goes ahead without it rather than hang: the wait is bounded once, and the changes after it try
// the lock without waiting until it is had again, so a save of several changes waits one bound.
// A holder that resumes after such a wait finds the record replaced, and merges what it finds.
class RecordLock {
public:
    explicit RecordLock(const String& recordPath) : itsFd(OpenLock(recordPath))
    {
        const bool wait = !Stuck(recordPath);
        const auto deadline = std::chrono::steady_clock::now() + TypeCodeStore::LockBound;
        auto pause = std::chrono::microseconds(100);
        while (itsFd >= 0 && flock(itsFd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            const bool held = error == EWOULDBLOCK;
            if ((!held && error != EINTR) || !wait || std::chrono::steady_clock::now() > deadline) {
                NoteStuck(recordPath, held);
                close(itsFd);
                itsFd = -1;
                return;
            }
            std::this_thread::sleep_for(pause);
            pause = std::min(pause * 2, MaxPause);
        }
        NoteStuck(recordPath, false);
    }

    ~RecordLock()
    {
        if (itsFd >= 0) {
            close(itsFd);
        }
    }

    RecordLock(const RecordLock&) = delete;
    RecordLock& operator=(const RecordLock&) = delete;

    bool Held() const { return itsFd >= 0; }

private:
    static constexpr std::chrono::microseconds MaxPause{2000};

    // The records whose lock this process waited for in vain, and has not had since.
    static std::mutex stuckGuard;
    static std::set<String> stuck;

    static bool Stuck(const String& recordPath)
    {
        const std::lock_guard lock(stuckGuard);
        return stuck.count(recordPath) > 0;
    }

    static void NoteStuck(const String& recordPath, bool heldByAnother)
    {
        const std::lock_guard lock(stuckGuard);
        if (heldByAnother) {
            stuck.insert(recordPath);
        } else {
            stuck.erase(recordPath);
        }
    }

    int itsFd;
};

std::mutex RecordLock::stuckGuard;
std::set<String> RecordLock::stuck;

// Removes the temporary records that writers killed while holding the lock left behind: the
// caller holds it, so no writer that keeps to it is at work. A writer that went ahead without
// the lock is alive, and its file stays.
void RemoveDeadWritersRecords(const String& recordPath)
{
    const std::filesystem::path record(recordPath);
    const String prefix = record.filename().string() + ".";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(record.parent_path(), error)) {
        const String name = entry.path().filename().string();
        const String digits = name.substr(std::min(prefix.size(), name.size()));
        if (name.rfind(prefix, 0) != 0 || digits.empty() || digits.size() > 9 ||
            digits.find_first_not_of("0123456789") != String::npos) {
            continue;
        }
        // The writer's process id is the name's last part (see SetCode).
        const pid_t writer = static_cast<pid_t>(std::stol(digits));
        if (writer > 0 && kill(writer, 0) != 0 && errno == ESRCH) {
            unlink(entry.path().c_str());
        }
    }
}

} // namespace

TypeCodeStore::TypeCodeStore(String recordPath) : itsRecordPath(std::move(recordPath)) {}

TypeCodeStore TypeCodeStore::Default()
{
    const char* state = std::getenv("XDG_STATE_HOME");
    const char* home = std::getenv("HOME");
    std::filesystem::path folder;
    if (state && state[0] == '/') {
        folder = state;
    } else {
        folder = std::filesystem::path(home ? home : "/tmp") / ".local/state";
    }
    return TypeCodeStore((folder / "kalmeno" / "file-codes").string());
}

String TypeCodeStore::Code(const String& filePath, const String& key) const
{
    Record now;
    if (!Describe(filePath, key, now)) {
        return String();
    }
    const RecordFile file = RecordFile::Read(itsRecordPath);
    for (const Record& r : file.Records()) {
        if (r.SameFile(now) && r.size == now.size && r.modified == now.modified) {
            return r.code;
        }
    }
    return String();
}

// The new record is put in place by exchange with the old one, which the exchange leaves under
// the temporary name: if that is the file this writer read (or put in place the round before), no
// other writer replaced it meanwhile, and the change is done. Otherwise the writer merges what it
// displaced into what it put and goes round again: however long it stalls at any point, with the
// lock or without, no change is lost. Until that next round the record lacks what only the
// displaced one held, and a reader can miss it for that long. A look before each exchange merges
// a record that another writer put in place first: it proves nothing, but an exchange bound to
// fail would displace that writer's record, and writers without the lock would send each other
// round again and again. A writer killed between two rounds leaves what it displaced under its
// temporary name, where the next writer that holds the lock removes it.
bool TypeCodeStore::SetCode(const String& filePath, const String& key, const String& code) const
{
    Record change;
    if (!Describe(filePath, key, change) || key.find_first_of(" \n") != String::npos) {
        return false;
    }
    change.code = code;
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(itsRecordPath).parent_path(), error);
    const RecordLock lock(itsRecordPath);
    if (lock.Held()) {
        RemoveDeadWritersRecords(itsRecordPath);
    }
    const String temporary = itsRecordPath + "." + std::to_string(getpid());
    // What the next round must displace for the change to be done: a record that cannot be read
    // is replaced all the same, unless another writer replaces it first.
    RecordFile expected = RecordFile::Read(itsRecordPath);
    std::vector<Record> records = Changed(expected.Records(), change);
    for (int round = 0; round < PlacingRounds; ++round) {
        RecordFile put = RecordFile::Write(temporary, records);
        if (!put.Found()) {
            return false;
        }
        if (!expected.IsAt(itsRecordPath)) {
            // Another writer put a record in place, or removed it: that is what to displace now.
            expected = RecordFile::Read(itsRecordPath);
            records = Merged(std::move(records), expected.Records(), change);
            continue;
        }
        if (renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, itsRecordPath.c_str(),
                      expected.Found() ? RENAME_EXCHANGE : RENAME_NOREPLACE) != 0) {
            const int failure = errno;
            if (failure == EINVAL || failure == ENOSYS) {
                return Replace(temporary, itsRecordPath);
            }
            // A record made or removed since the look: the next one finds it.
            if (failure == EEXIST || failure == ENOENT) {
                continue;
            }
            unlink(temporary.c_str());
            return false;
        }
        if (!expected.Found()) {
            return true;
        }
        const RecordFile displaced = RecordFile::Read(temporary);
        unlink(temporary.c_str());
        if (displaced.SameFile(expected)) {
            return true;
        }
        records = Merged(std::move(records), displaced.Records(), change);
        expected = std::move(put);
    }
    unlink(temporary.c_str());
    return false;
}
