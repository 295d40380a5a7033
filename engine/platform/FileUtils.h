// File access: the asset search path, the writable directory (created on
// demand) and whole-file reads and writes. Failures are a log line and an
// empty or false result, never an exception.
#pragma once

#include <string>
#include <vector>

namespace engine {

class FileUtils {
public:
    static FileUtils* getInstance();

    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return _searchPaths; }
    // The first existing match of a relative name in the search paths; an
    // absolute path that exists is returned as it is; "" when nothing matches.
    std::string fullPathForFilename(const std::string& filename) const;

    // Ends with "/". Created on first use.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& path);

    bool isFileExist(const std::string& path) const;
    bool isDirectoryExist(const std::string& path) const;
    bool createDirectory(const std::string& path) const;
    // Name resolved through the search paths when relative.
    std::string getStringFromFile(const std::string& filename) const;
    std::vector<unsigned char> getDataFromFile(const std::string& filename) const;
    // Written to a temporary file and renamed, so a reader never sees half a file.
    bool writeStringToFile(const std::string& data, const std::string& fullPath) const;
    bool writeDataToFile(const std::vector<unsigned char>& data, const std::string& fullPath) const;
    bool copyFile(const std::string& from, const std::string& to) const;
    bool removeFile(const std::string& path) const;
    bool renameFile(const std::string& from, const std::string& to) const;
    long getFileSize(const std::string& path) const;

private:
    FileUtils();
    bool readWhole(const std::string& filename, std::string& out) const;

    std::vector<std::string> _searchPaths;
    std::string _writablePath;
};

}  // namespace engine
