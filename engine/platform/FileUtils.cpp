/*
 * Finds files through an ordered list of directories and reads or writes them whole, reporting
 * failure by return value. Reads meet in readWhole, which resolves relative names with
 * fullPathForFilename; writes meet in writeStringToFile, which uses the path as given. The
 * singleton holds the search paths and the writable directory without a lock, so they should be
 * set before other threads use it.
 */
#include "engine/platform/FileUtils.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <unistd.h>

#include "engine/base/Log.h"

namespace fs = std::filesystem;

namespace engine {

FileUtils* FileUtils::getInstance() {
    static FileUtils* instance = new FileUtils();
    return instance;
}

// An environment variable that is set but empty counts as unset. The directory is not made here
// but in getWritablePath.
FileUtils::FileUtils() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (xdg && *xdg)
        _writablePath = std::string(xdg) + "/nova/";
    else if (home && *home)
        _writablePath = std::string(home) + "/.local/share/nova/";
    else
        _writablePath = "./nova-data/";
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    _searchPaths.clear();
    for (const auto& p : paths) addSearchPath(p);
}

// A missing slash is added because lookups simply join directory and name. An empty path stays
// empty, which makes lookups try the current directory.
void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::string p = path;
    if (!p.empty() && p.back() != '/') p += '/';
    if (front)
        _searchPaths.insert(_searchPaths.begin(), p);
    else
        _searchPaths.push_back(p);
}

// Directories are tried in list order, so the earlier one wins when two hold the same name. The
// current directory is a fallback only while the list is empty.
std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return "";
    if (filename[0] == '/') return isFileExist(filename) ? filename : "";
    for (const auto& dir : _searchPaths) {
        std::string candidate = dir + filename;
        if (isFileExist(candidate)) return candidate;
    }
    if (_searchPaths.empty() && isFileExist(filename)) return filename;
    return "";
}

std::string FileUtils::getWritablePath() const {
    std::error_code ec;
    fs::create_directories(_writablePath, ec);
    return _writablePath;
}

void FileUtils::setWritablePath(const std::string& path) {
    _writablePath = path;
    if (!_writablePath.empty() && _writablePath.back() != '/') _writablePath += '/';
}

bool FileUtils::isFileExist(const std::string& path) const {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

bool FileUtils::isDirectoryExist(const std::string& path) const {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

// Judged by the result, so it is true also for a directory that was already there.
bool FileUtils::createDirectory(const std::string& path) const {
    std::error_code ec;
    fs::create_directories(path, ec);
    return isDirectoryExist(path);
}

// out is left untouched on failure, so getStringFromFile returns "" both for a missing and for an
// empty file.
bool FileUtils::readWhole(const std::string& filename, std::string& out) const {
    std::string path = filename.empty() || filename[0] == '/' ? filename : fullPathForFilename(filename);
    if (path.empty() || !isFileExist(path)) {
        logWarn("FileUtils: file not found: %s", filename.c_str());
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        logWarn("FileUtils: cannot open %s", path.c_str());
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    std::string data;
    readWhole(filename, data);
    return data;
}

std::vector<unsigned char> FileUtils::getDataFromFile(const std::string& filename) const {
    std::string data;
    if (!readWhole(filename, data)) return {};
    return std::vector<unsigned char>(data.begin(), data.end());
}

bool FileUtils::writeStringToFile(const std::string& data, const std::string& fullPath) const {
    std::error_code ec;
    fs::path target(fullPath);
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    // The temporary file sits beside the target because a rename works only within one file
    // system; the process id keeps two processes from writing to the same one.
    std::string temp = fullPath + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            logWarn("FileUtils: cannot write %s", fullPath.c_str());
            return false;
        }
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
        // Pushes buffered bytes out so that a full disk shows in the check below, before the old
        // file is replaced.
        out.flush();
        if (!out) {
            logWarn("FileUtils: write failed for %s", fullPath.c_str());
            fs::remove(temp, ec);
            return false;
        }
    }
    // The stream was closed at the end of the block above. On POSIX the rename replaces an
    // existing target in one step.
    fs::rename(temp, target, ec);
    if (ec) {
        logWarn("FileUtils: cannot replace %s: %s", fullPath.c_str(), ec.message().c_str());
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

bool FileUtils::writeDataToFile(const std::vector<unsigned char>& data, const std::string& fullPath) const {
    return writeStringToFile(std::string(data.begin(), data.end()), fullPath);
}

// from goes through the search paths, to does not. The content passes through memory whole.
bool FileUtils::copyFile(const std::string& from, const std::string& to) const {
    std::string data;
    if (!readWhole(from, data)) return false;
    return writeStringToFile(data, to);
}

// False also when nothing was there to remove.
bool FileUtils::removeFile(const std::string& path) const {
    std::error_code ec;
    return fs::remove(path, ec);
}

bool FileUtils::renameFile(const std::string& from, const std::string& to) const {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) logWarn("FileUtils: cannot rename %s to %s: %s", from.c_str(), to.c_str(), ec.message().c_str());
    return !ec;
}

// -1 stands for an error, such as a missing file.
long FileUtils::getFileSize(const std::string& path) const {
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    return ec ? -1 : static_cast<long>(size);
}

}  // namespace engine
