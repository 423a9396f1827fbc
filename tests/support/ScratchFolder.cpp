/*
 * Makes a unique folder for each test and removes it with everything inside, first giving back the
 * owner's permissions so that modes a test set cannot block the removal. The file also has
 * whole-file read, write and listing helpers, which give empty results on failure instead of
 * throwing.
 */
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// Gives folder, and each folder under it, that this process's user owns its owner's read,
// write and search permission, so that everything in it can be removed. Links are not followed.
void OpenFolders(const fs::path& folder)
{
    struct stat info = {};
    // lstat does not follow links, so a link to a folder is left alone; a missing path or a
    // non-folder ends here.
    if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        return;
    }
    // Only folders this user owns are changed. The other bits, setuid and sticky included, are
    // kept: mode 0500 becomes 0700.
    if (info.st_uid == geteuid() && (info.st_mode & S_IRWXU) != S_IRWXU) {
        chmod(folder.c_str(), (info.st_mode & 07777) | S_IRWXU);
    }
    std::error_code error;
    // With the error_code form, an unreadable folder gives an empty loop instead of an exception.
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        OpenFolders(entry.path());
    }
}

} // namespace

ScratchFolder::ScratchFolder(const std::string& base)
{
    const fs::path folder = base.empty() ? fs::temp_directory_path() : fs::path(base);
    std::string pattern = (folder / "kalmeno-test-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place, so pattern then holds the path of the folder it made.
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("no scratch folder in " + folder.string());
    }
    itsPath = pattern;
}

ScratchFolder::~ScratchFolder()
{
    if (itsRemoved) {
        return;
    }
    if (const std::string problem = Remove(); !problem.empty()) {
        ADD_FAILURE() << "the scratch folder " << problem;
    }
}

std::string ScratchFolder::Remove()
{
    // This is set before trying, so a failed removal is reported once, by the caller, and not
    // again by the destructor.
    itsRemoved = true;
    OpenFolders(itsPath);
    std::error_code error;
    fs::remove_all(itsPath, error);
    return error ? itsPath + " cannot be removed: " + error.message() : "";
}

std::string ScratchFolder::Write(const std::string& name, const std::string& bytes) const
{
    const std::string path = *this / name;
    WriteBytes(path, bytes);
    return path;
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::vector<std::string> NamesIn(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        names.push_back(entry.path().filename().string());
    }
    // The order of directory_iterator is unspecified; sorting lets tests compare lists.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> FilesUnder(const std::string& folder)
{
    std::vector<std::string> files;
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(folder, error)) {
        if (!entry.is_directory()) {
            files.push_back(entry.path().string());
        }
    }
    return files;
}

struct stat StatOf(const std::string& path)
{
    struct stat info = {};
    // A failed stat leaves the struct zeroed, so a missing path gives st_mode 0.
    stat(path.c_str(), &info);
    return info;
}
