/*
 * Runs a test body in a forked child with its own mount namespace, where a ramfs covers the
 * scratch preferences folder; the child answers NoRamfs when it may not mount, and fails when that
 * ramfs keeps user attributes.
 */
#include "tests/components/OnRamfs.h"

#include "tests/support/ChildProcess.h"

#include <sched.h>
#include <sys/mount.h>
#include <sys/xattr.h>

#include <filesystem>

namespace {

bool HasUserAttributes(const std::string& folder)
{
    const std::string probe = folder + "/.probe";
    WriteBytes(probe, "");
    const bool kept = setxattr(probe.c_str(), "user.probe", "1", 1, 0) == 0;
    std::filesystem::remove(probe);
    return kept;
}

} // namespace

const std::string NoRamfs = "cannot mount a ramfs here";

std::string OnRamfs(const UserFolders& scratch, const std::function<std::string()>& body)
{
    return RunInChild([&]() -> std::string {
        // Making every mount private first keeps the ramfs inside the child's namespace, out of
        // the test program's.
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("none", scratch.Prefs().c_str(), "ramfs", 0, nullptr) != 0) {
            return NoRamfs;
        }
        // The body is only worth running on a file system that refuses user attributes.
        if (HasUserAttributes(scratch.Prefs())) {
            return "the ramfs keeps user attributes after all";
        }
        return body();
    });
}
