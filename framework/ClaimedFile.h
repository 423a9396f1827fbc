#pragma once
// A name claimed in a folder by making it a new empty file, which is held locked: of makers in any
// number of processes at most one gets a name, and no process removes a held claim. The claim is
// held until it ends, or until the last owner of this object lets go of it.

#include "framework/FolderItem.h"

class ClaimedFile {
public:
    // Claims name in the open folder; claimed gets the claim when it is Made.
    static FolderItem::Claim Make(int folder, const String& name, std::shared_ptr<const ClaimedFile>& claimed);

    ~ClaimedFile();
    ClaimedFile(const ClaimedFile&) = delete;
    ClaimedFile& operator=(const ClaimedFile&) = delete;

    // True while path gives the claimed file.
    bool IsAt(const String& path) const;
    // True while path gives the claimed file and nothing has been written to it.
    bool IsUnwrittenAt(const String& path) const;
    // Ends the claim made in folder. The file is unlocked first, so that a process that finds it
    // where its exchange put the file removes it from then on, and then removed where another
    // exchange has put it meanwhile in folder, or in one made again at its path.
    void End(const String& folder) const;

    // Removes the regular file at path unless a process holds it as a claim: the file is locked
    // first, and removed only while the name still gives the locked file, so that a claim made
    // under the name meanwhile stays. A file that cannot be locked at all (a file system without
    // locks) is removed only when unlockableToo, by the holder of the name: no other process
    // removes it then.
    static bool RemoveUnclaimed(const String& path, bool unlockableToo);
    // Removes the files in folder that no live process holds as claims: what runs that were
    // killed in the middle of a save left there.
    static void RemoveDeadClaims(const String& folder);

private:
    explicit ClaimedFile(int fd) : itsFd(fd) {}

    int itsFd;
};
