#include "framework/ClaimedFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// The modification time that marks a claim nothing has been written to: a write, or an
// open that truncates, sets the time to now.
constexpr timespec ClaimTime{0, 0};

bool SameFile(const struct stat& one, const struct stat& other)
{
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// RemoveUnclaimed for the file open at fd, which is left unlocked.
bool RemoveUnclaimedFile(int fd, const String& path, bool unlockableToo)
{
    const bool locked = flock(fd, LOCK_EX | LOCK_NB) == 0;
    const bool unlockable = !locked && errno != EWOULDBLOCK && errno != EINTR;
    struct stat opened = {};
    struct stat named = {};
    const bool removed = (locked || (unlockable && unlockableToo)) && fstat(fd, &opened) == 0 &&
                         S_ISREG(opened.st_mode) && lstat(path.c_str(), &named) == 0 && SameFile(named, opened) &&
                         unlink(path.c_str()) == 0;
    if (locked) {
        flock(fd, LOCK_UN);
    }
    return removed;
}

// The state of the file open at fd, while path gives it.
bool FileAt(int fd, const String& path, struct stat& info)
{
    struct stat named = {};
    return fstat(fd, &info) == 0 && lstat(path.c_str(), &named) == 0 && SameFile(named, info);
}

} // namespace

FolderItem::Claim ClaimedFile::Make(int folder, const String& name, std::shared_ptr<const ClaimedFile>& claimed)
{
    const int fd = openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        return errno == EEXIST ? FolderItem::Claim::Taken : FolderItem::Claim::Failed;
    }
    std::shared_ptr<const ClaimedFile> claim(new ClaimedFile(fd));
    // A process that begins to use the folder may take the new file for a dead claim before it
    // is locked, and remove it (it holds the lock while it does): the name is then had by no one,
    // and this caller tries the next. Where the file system has no locks, no process removes a claim.
    const bool locked = flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (!locked && errno == EWOULDBLOCK) {
        return FolderItem::Claim::Taken;
    }
    struct stat opened = {};
    struct stat named = {};
    if (locked && (fstat(fd, &opened) != 0 || fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
                   !SameFile(named, opened))) {
        return FolderItem::Claim::Taken;
    }
    const timespec times[2] = {{0, UTIME_NOW}, ClaimTime};
    if (futimens(fd, times) != 0) {
        unlinkat(folder, name.c_str(), 0);
        return FolderItem::Claim::Failed;
    }
    claimed = std::move(claim);
    return FolderItem::Claim::Made;
}

ClaimedFile::~ClaimedFile()
{
    close(itsFd);
}

bool ClaimedFile::IsAt(const String& path) const
{
    struct stat info = {};
    return FileAt(itsFd, path, info);
}

bool ClaimedFile::IsUnwrittenAt(const String& path) const
{
    struct stat info = {};
    return FileAt(itsFd, path, info) && info.st_size == 0 && info.st_mtim.tv_sec == ClaimTime.tv_sec &&
           info.st_mtim.tv_nsec == ClaimTime.tv_nsec;
}

void ClaimedFile::End(const String& folder) const
{
    // Unlocked first: a process that finds the file where an exchange put it removes it from now
    // on, and one that found it still locked did so before the look below.
    flock(itsFd, LOCK_UN);
    std::error_code error;
    const fs::path now = fs::read_symlink("/proc/self/fd/" + std::to_string(itsFd), error);
    const String displaced = (fs::path(folder) / now.filename()).string();
    // Locked again only where it lies in the claim's folder, or in one made again at its path: a
    // lock on it in the target's place could keep a process whose exchange is about to put it in
    // its shadow's place from removing it there.
    if (!error && IsAt(displaced)) {
        RemoveUnclaimedFile(itsFd, displaced, false);
    }
}

bool ClaimedFile::RemoveUnclaimed(const String& path, bool unlockableToo)
{
    // Some file systems (NFS) lock only a file that is open for writing.
    int fd = open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    }
    if (fd < 0) {
        return false;
    }
    const bool removed = RemoveUnclaimedFile(fd, path, unlockableToo);
    close(fd);
    return removed;
}

void ClaimedFile::RemoveDeadClaims(const String& folder)
{
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        const String path = entry.path().string();
        struct stat named = {};
        if (lstat(path.c_str(), &named) == 0 && S_ISREG(named.st_mode)) {
            RemoveUnclaimed(path, false);
        }
    }
}
