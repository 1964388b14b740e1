/*
 * Turns resource names into paths and reads whole files from them through one lazily made shared
 * object. A name first goes through fullPathForFilename, which puts the root in front of it, and
 * the result is then tested or read. The two readers report differently: getFileData gives a raw
 * buffer or null, while readWholeFile gives an errno value. The root and the writable path are the
 * object's state, so a root set later affects just the names resolved after it.
 */
#include "base/CCFileUtils.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include "base/DebugLog.h"

NS_CC_BEGIN

namespace {
CCFileUtils*& fileUtilsInstance()
{
    static CCFileUtils* instance = nullptr;
    return instance;
}

std::string withSlash(std::string path)
{
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    return path;
}
}

CCFileUtils* CCFileUtils::sharedFileUtils()
{
    CCFileUtils*& instance = fileUtilsInstance();
    if (!instance) {
        instance = new CCFileUtils();
    }
    return instance;
}

// A pointer obtained earlier dangles after this; the next sharedFileUtils call makes a new object
// with an empty root and writable path.
void CCFileUtils::purgeFileUtils()
{
    CCFileUtils*& instance = fileUtilsInstance();
    delete instance;
    instance = nullptr;
}

void CCFileUtils::setResourceRoot(const std::string& root)
{
    m_root = withSlash(root);
}

std::string CCFileUtils::fullPathForFilename(const char* filename) const
{
    if (!filename) {
        return std::string();
    }
    if (filename[0] == '/') {
        return filename;
    }
    return m_root + filename;
}

bool CCFileUtils::isNameInsideFolder(const std::string& name)
{
    if (name.empty() || name[0] == '/') {
        return false;
    }
    // Compares whole components, so "a/../b" fails on its second one while "a..b" passes. After a
    // trailing slash, start equals the size, which compare still accepts.
    for (size_t start = 0; start <= name.size();) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) {
            end = name.size();
        }
        if (name.compare(start, end - start, "..") == 0) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

std::string CCFileUtils::folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool CCFileUtils::isFileExist(const std::string& filename) const
{
    std::string path = fullPathForFilename(filename.c_str());
    struct stat st;
    if (path.empty() || stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return false;
    }
    return access(path.c_str(), R_OK) == 0;
}

unsigned char* CCFileUtils::getFileData(const char* filename, const char* mode, unsigned long* size) const
{
    if (size) {
        *size = 0;
    }
    if (!filename) {
        return nullptr;
    }
    std::string path = fullPathForFilename(filename);
    struct stat st;
    // On POSIX systems fopen can open a folder for reading, so the type is checked first.
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return nullptr;
    }
    FILE* f = fopen(path.c_str(), mode ? mode : "rb");
    if (!f) {
        return nullptr;
    }
    unsigned long length = static_cast<unsigned long>(st.st_size);
    // One spare byte so text readers may terminate the buffer.
    unsigned char* buffer = new unsigned char[length + 1];
    size_t got = fread(buffer, 1, length, f);
    bool bad = ferror(f) != 0;
    fclose(f);
    if (bad) {
        debugLog("[CCFileUtils] %s: read error", path.c_str());
        delete[] buffer;
        return nullptr;
    }
    // got is below length if the file shrank after stat, so the terminator and the reported size
    // follow the bytes read.
    buffer[got] = 0;
    if (size) {
        *size = static_cast<unsigned long>(got);
    }
    return buffer;
}

int CCFileUtils::readWholeFile(const char* filename, std::unique_ptr<char[]>* data, size_t* size) const
{
    *size = 0;
    data->reset();
    if (!filename) {
        return ENOENT;
    }
    std::string path = fullPathForFilename(filename);
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    struct stat st;
    // Asks the open descriptor, not the path, so type and size belong to the file being read even
    // if the name is replaced meanwhile.
    if (fstat(fd, &st) != 0) {
        // Saved before close, which may overwrite errno.
        int error = errno;
        ::close(fd);
        return error;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return EISDIR;
    }
    size_t length = static_cast<size_t>(st.st_size);
    std::unique_ptr<char[]> buffer(new char[length + 1]);
    size_t got = 0;
    // read may deliver less than asked or be interrupted by a signal, so this repeats until length
    // bytes are in or the file ends.
    while (got < length) {
        ssize_t n = ::read(fd, buffer.get() + got, length - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            int error = errno;
            ::close(fd);
            debugLog("[CCFileUtils] %s: read error", path.c_str());
            return error;
        }
        if (n == 0) {
            break; // shrank since fstat: keep what there is
        }
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    buffer[got] = 0;
    *data = std::move(buffer);
    *size = got;
    return 0;
}

std::string CCFileUtils::getStringFromFile(const std::string& filename) const
{
    unsigned long size = 0;
    unsigned char* data = getFileData(filename.c_str(), "rb", &size);
    if (!data) {
        return std::string();
    }
    std::string text(reinterpret_cast<char*>(data), size);
    delete[] data;
    return text;
}

// The first usable choice wins: the path set by the caller, an absolute XDG_DATA_HOME, a non-empty
// HOME, then the current folder. The folder is not created here.
std::string CCFileUtils::getWritablePath() const
{
    if (!m_writablePath.empty()) {
        return m_writablePath;
    }
    const char* xdg = getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') {
        return withSlash(xdg) + "qxplayer/";
    }
    const char* home = getenv("HOME");
    if (home && home[0]) {
        return withSlash(home) + ".local/share/qxplayer/";
    }
    return "./";
}

void CCFileUtils::setWritablePath(const std::string& path)
{
    m_writablePath = withSlash(path);
}

NS_CC_END
