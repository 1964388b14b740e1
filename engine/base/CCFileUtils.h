#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include "base/CCPlatformMacros.h"

NS_CC_BEGIN

// Files by name relative to the resource root (the working folder unless set).
class CCFileUtils {
public:
    static CCFileUtils* sharedFileUtils();
    static void purgeFileUtils();

    // "" means the working folder; any other root gets a trailing '/'.
    void setResourceRoot(const std::string& root);
    const std::string& getResourceRoot() const { return m_root; }

    // Root + name; an absolute name is returned as it is.
    std::string fullPathForFilename(const char* filename) const;
    // A file name read from inside a data file stays in that file's folder: it is not empty,
    // not absolute, and has no ".." component.
    static bool isNameInsideFolder(const std::string& name);
    // The folder part of a path with its trailing '/'; empty for a bare name.
    static std::string folderOf(const std::string& path);
    // A readable regular file exists; quiet, since loaders probe names.
    bool isFileExist(const std::string& filename) const;
    // A new[] buffer the caller deletes with delete[], or null with *size = 0.
    unsigned char* getFileData(const char* filename, const char* mode, unsigned long* size) const;
    // Reads the whole file with one open: 0 with the bytes (plus a terminating 0 past *size), or
    // the errno of the failure (ENOENT for a missing file, EISDIR for anything not a regular file).
    int readWholeFile(const char* filename, std::unique_ptr<char[]>* data, size_t* size) const;
    // The whole file as text; empty when it cannot be read.
    std::string getStringFromFile(const std::string& filename) const;

    // Folder for the player's own files (the user-defaults store), with a trailing '/'.
    // Defaults to $XDG_DATA_HOME/qxplayer/, else ~/.local/share/qxplayer/.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& path);

private:
    std::string m_root;
    std::string m_writablePath;
};

NS_CC_END
