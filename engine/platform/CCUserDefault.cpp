/*
 * Keeps string keys and values in a map and stores them as an XML file of one line per entry. Any
 * access goes through ensureLoaded, which on first use clears old temporaries, reads the file and
 * sets a damaged one aside. The typed setters turn their value into text and meet in setValue,
 * which marks the store dirty only on a real change; the typed getters parse what find returns.
 * flush then builds the text with fileText, writes it to a temporary and renames that over the
 * store. Changing the path resets all of this state, so the next access loads afresh.
 */
#include "platform/CCUserDefault.h"

#include <cerrno>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <csignal>
#include <dirent.h>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <pugixml.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include "base/CCFileUtils.h"
#include "base/CCString.h"
#include "base/DebugLog.h"

NS_CC_BEGIN

namespace {

// Returns a reference to the pointer itself, so that sharedUserDefault can fill it and
// purgeSharedUserDefault can reset it.
CCUserDefault*& instance()
{
    static CCUserDefault* shared = nullptr;
    return shared;
}

const char kRoot[] = "userDefaults";
const char kFileName[] = "UserDefault.xml";
const char kEntry[] = "e";
const char kHex[] = "0123456789ABCDEF";

// Length of the valid UTF-8 sequence at p (of n bytes left), or 0 when it is not one.
size_t utf8Length(const unsigned char* p, size_t n)
{
    unsigned char c = p[0];
    size_t len;
    unsigned char lo = 0x80, hi = 0xBF;
    // C0 and C1 are left out because they could only start overlong forms of ASCII characters.
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        // A lower second byte would be an overlong form; likewise F0 needs at least 90, and F4 at
        // most 8F to stay within U+10FFFF.
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    // The length test comes first, so a sequence cut off at the end of the text is rejected
    // without reading past it.
    if (n < len || p[1] < lo || p[1] > hi) {
        return 0;
    }
    for (size_t i = 2; i < len; ++i) {
        if (p[i] < 0x80 || p[i] > 0xBF) {
            return 0;
        }
    }
    return len;
}

void appendByteEscape(std::string& out, unsigned char c)
{
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 15];
}

// Bytes that go into attribute text as they are.
struct PlainBytes {
    bool plain[256] = {};
    constexpr PlainBytes()
    {
        // Built at compile time. It must refuse the same bytes as mayNeedEscape, or the fast and
        // the slow scan in plainRunEnd would disagree.
        for (int c = 0x20; c < 0x7F; ++c) {
            plain[c] = c != '%' && c != '&' && c != '<' && c != '>' && c != '"';
        }
    }
    bool operator[](unsigned char c) const { return plain[c]; }
};
constexpr PlainBytes kPlain;

// Nonzero when one of the eight bytes of `w` may need an escape (exact for the bytes up to the
// first that does; later ones may show falsely, which only ends the fast scan early).
inline uint64_t mayNeedEscape(uint64_t w)
{
    const uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
    // A byte of v that is zero borrows in v - ones and ends with its high bit set. XOR with a
    // repeated character makes matching bytes zero, so one test finds that character in any of the
    // eight places.
    auto hasZero = [&](uint64_t v) { return (v - ones) & ~v & highs; };
    uint64_t high = w & highs;                          // 0x80 and up
    // For 0x1F the subtraction gives 0xFF, whose high bit stays set; for a blank it gives 0 and
    // nothing shows. The ~w drops bytes that had the high bit already, which `high` covers.
    uint64_t control = (w - 0x2020202020202020ull) & ~w & highs;  // below 0x20
    uint64_t special = hasZero(w ^ (ones * 0x7F)) | hasZero(w ^ (ones * '%')) |
                       hasZero(w ^ (ones * '&')) | hasZero(w ^ (ones * '<')) |
                       hasZero(w ^ (ones * '>')) | hasZero(w ^ (ones * '"'));
    return high | control | special;
}

// The end of the run of plain bytes that starts at i.
size_t plainRunEnd(const unsigned char* p, size_t i, size_t n)
{
    while (i + 8 <= n) {
        uint64_t w;
        // memcpy reads the eight bytes whatever the alignment of p + i.
        std::memcpy(&w, p + i, 8);
        if (mayNeedEscape(w)) {
            break;
        }
        i += 8;
    }
    // Finds the exact end, both inside the eight bytes that stopped the fast scan and in a tail
    // shorter than eight.
    while (i < n && kPlain[p[i]]) {
        ++i;
    }
    return i;
}

// Attribute text for any byte string: control bytes, '%' and bytes that are not valid UTF-8
// become %XX (XML cannot carry them, and attribute parsing would fold tabs and line breaks);
// the XML specials become entities.
void appendEscaped(std::string& out, const std::string& text)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
    size_t n = text.size();
    for (size_t i = 0; i < n;) {
        // Plain runs go out in one piece; saves come during play.
        size_t run = plainRunEnd(p, i, n);
        if (run > i) {
            out.append(reinterpret_cast<const char*>(p + i), run - i);
            i = run;
            continue;
        }
        unsigned char c = p[i];
        if (c >= 0x80) {
            // Valid sequences stay readable in the file: C3 A9 goes out as it is, while a lone E9
            // becomes %E9 and the scan resumes at the next byte.
            size_t len = utf8Length(p + i, n - i);
            if (len == 0) {
                appendByteEscape(out, c);
                ++i;
            } else {
                out.append(reinterpret_cast<const char*>(p + i), len);
                i += len;
            }
            continue;
        }
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default:
            // '%' itself must be escaped, or unescape would take a stored "%41" for the letter A.
            // It goes out as "%2541" and comes back as "%41".
            if (c < 0x20 || c == 0x7F || c == '%') {
                appendByteEscape(out, c);
            } else {
                out += static_cast<char>(c);
            }
        }
        ++i;
    }
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Undoes the %XX escapes of `appendEscaped` (pugixml has already undone the entities).
bool unescape(const char* text, std::string* out)
{
    out->clear();
    for (const char* p = text; *p; ++p) {
        if (*p != '%') {
            *out += *p;
            continue;
        }
        int hi = hexDigit(p[1]);
        // When the first digit is bad, which includes the terminating zero, p[2] is not read, so a
        // '%' at the end of the text fails without running past it.
        int lo = hi < 0 ? -1 : hexDigit(p[2]);
        if (lo < 0) {
            return false;
        }
        *out += static_cast<char>(hi * 16 + lo);
        p += 2;
    }
    return true;
}

// Gives the shortest digits that still identify the value exactly, so 0.1f is stored as "0.1" and
// not as a longer expansion. to_chars ignores the locale, so the decimal sign is a point
// everywhere. The longest shortest double has 24 characters, well within the buffer.
template <typename T>
std::string shortestText(T value)
{
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// write may take only part of the text or be interrupted by a signal, so it is repeated from where
// it stopped until nothing is left. On false, errno still tells the reason.
bool writeAll(int fd, const std::string& text)
{
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// A path without a slash gives an empty string, which the callers treat as the current folder.
std::string parentFolder(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

CCUserDefault* CCUserDefault::sharedUserDefault()
{
    CCUserDefault*& shared = instance();
    if (!shared) {
        shared = new CCUserDefault();
    }
    return shared;
}

// Deletes without flushing: changes since the last flush are lost, and pointers from
// sharedUserDefault become invalid. The next sharedUserDefault call makes a new object on the
// default path.
void CCUserDefault::purgeSharedUserDefault()
{
    CCUserDefault*& shared = instance();
    delete shared;
    shared = nullptr;
}

CCUserDefault::CCUserDefault()
    : m_path(CCFileUtils::sharedFileUtils()->getWritablePath() + kFileName)
{
}

void CCUserDefault::setFilePath(const std::string& path)
{
    // Without this test, setting the current path again would throw away unflushed values.
    if (path == m_path) {
        return;
    }
    m_path = path;
    m_values.clear();
    m_loaded = false;
    m_dirty = false;
    // The block belongs to the file at the old path and says nothing about the new one.
    m_blocked = false;
}

void CCUserDefault::setStoreName(const std::string& name)
{
    const std::string folder = CCFileUtils::sharedFileUtils()->getWritablePath() + safeFileName(name, "default");
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // The folder itself is tested, not the error from creating it, so that one that already exists
    // counts as success.
    if (!std::filesystem::is_directory(folder, error)) {
        debugLog("[CCUserDefault] cannot make the store folder %s; the store stays in the working folder",
                 folder.c_str());
        setFilePath(kFileName);
        return;
    }
    setFilePath(folder + "/" + kFileName);
}

// Works character by character: each becomes a piece that is kept, replaced by '_' or dropped.
// "a/b" gives "a_b", and ".." loses both dots and gives the fallback, so the result cannot name a
// parent folder.
std::string CCUserDefault::safeFileName(const std::string& text, const std::string& fallback)
{
    static const char kSpecial[] = "/\\:*?\"<>|";
    const size_t kMaxBytes = 96;
    std::string out;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
    size_t n = text.size();
    for (size_t i = 0; i < n;) {
        unsigned char c = p[i];
        size_t len = 1;
        std::string piece;
        if (c >= 0x80) {
            len = utf8Length(p + i, n - i);
            // An invalid byte is replaced alone, and the scan resumes right after it.
            if (len == 0) {
                len = 1;
                piece = "_";
            } else {
                piece.assign(reinterpret_cast<const char*>(p + i), len);
            }
        } else if (c < 0x20 || c == 0x7F || std::strchr(kSpecial, c)) {
            piece = "_";
        } else {
            piece = static_cast<char>(c);
        }
        i += len;
        // Dots and blanks are dropped only while nothing has been kept, so those inside the name
        // survive.
        if (out.empty() && (piece == "." || piece == " ")) {
            continue;
        }
        // Stops before a character that would not fit: at 95 bytes a two-byte character ends the
        // name, so no sequence is split.
        if (out.size() + piece.size() > kMaxBytes) {
            break;
        }
        out += piece;
    }
    // Runs after the length limit, because the cut can leave a blank or dot at the end.
    while (!out.empty() && (out.back() == ' ' || out.back() == '.')) {
        out.pop_back();
    }
    return out.empty() ? fallback : out;
}

void CCUserDefault::ensureLoaded()
{
    if (m_loaded) {
        return;
    }
    // Set before reading, so a failed load is not tried again at each access; the store then
    // simply stays empty.
    m_loaded = true;
    removeStaleTemporaries();
    std::string problem;
    if (!readFile(&problem)) {
        // readFile may have stored some entries before it met a bad one; a damaged store starts
        // with none of them.
        m_values.clear();
        quarantine(problem);
    }
}

// The temporaries "<store>.<pid>.tmp" of saves that a kill or a crash interrupted. Those of a
// process that still runs (another player on the same store) are left to it.
void CCUserDefault::removeStaleTemporaries()
{
    std::string folder = parentFolder(m_path);
    // For "saves/UserDefault.xml" the prefix is "UserDefault.xml.", so in
    // "UserDefault.xml.4711.tmp" the part left between prefix and suffix is "4711".
    const std::string prefix = m_path.substr(folder.empty() ? 0 : folder.size() + 1) + ".";
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) {
        return;
    }
    const std::string suffix = ".tmp";
    const pid_t self = getpid();
    while (struct dirent* e = readdir(dir)) {
        std::string name = e->d_name;
        // The size must exceed both parts together, which leaves at least one character for the
        // process number.
        if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
            continue;
        }
        std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
        long long pid = 0;
        auto parsed = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
        // The whole middle part must be a positive number. Zero and negative values are refused
        // also because kill would take them as process groups.
        if (parsed.ec != std::errc() || parsed.ptr != digits.data() + digits.size() || pid <= 0 ||
            pid > INT_MAX) {
            continue;
        }
        // Signal 0 sends nothing and only asks whether the process exists. Errors other than
        // ESRCH, such as EPERM for another user's process, count as running. A file with our own
        // number is left over from an earlier process, since flush loads the store before it
        // creates its temporary.
        if (pid != self && (kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)) {
            continue;
        }
        std::string path = folder.empty() ? name : folder + "/" + name;
        if (unlink(path.c_str()) == 0) {
            debugLog("[CCUserDefault] %s: removed the temporary of an interrupted save", path.c_str());
        }
    }
    closedir(dir);
}

// False with a reason when the file exists but does not read back whole; a missing file is
// an empty store.
bool CCUserDefault::readFile(std::string* problem)
{
    int fd = open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            return true;
        }
        *problem = std::string("cannot open: ") + std::strerror(errno);
        return false;
    }
    std::string data;
    struct stat st;
    // The size only serves to reserve memory; the loop below reads to the end of the file whatever
    // fstat reported.
    if (fstat(fd, &st) == 0 && st.st_size > 0) {
        data.reserve(static_cast<size_t>(st.st_size));
    }
    char buffer[65536];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            *problem = std::string("read error: ") + std::strerror(errno);
            close(fd);
            return false;
        }
        if (n == 0) {
            break;
        }
        data.append(buffer, static_cast<size_t>(n));
    }
    close(fd);

    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(data.data(), data.size(),
                                                    pugi::parse_default, pugi::encoding_utf8);
    // An empty file also fails here, as it has no document element, and is treated as damaged,
    // unlike a missing file.
    if (!parsed) {
        *problem = std::string(parsed.description()) + " at byte " + std::to_string(parsed.offset);
        return false;
    }
    pugi::xml_node root = doc.document_element();
    if (std::strcmp(root.name(), kRoot) != 0) {
        *problem = "not a store file";
        return false;
    }
    std::string key, value;
    // Only <e> children are read; other elements are ignored and are gone after the next written
    // flush.
    for (pugi::xml_node e = root.child(kEntry); e; e = e.next_sibling(kEntry)) {
        pugi::xml_attribute k = e.attribute("k");
        // An entry needs "k", while a missing "v" reads as an empty value. A malformed escape in
        // either one rejects the whole file.
        if (!k || !unescape(k.value(), &key) || !unescape(e.attribute("v").value(), &value)) {
            *problem = "bad entry";
            return false;
        }
        // Of entries with the same key the last one wins. The line stays empty, so fileText builds
        // it when it is first needed.
        m_values[key] = Entry{value, std::string()};
    }
    return true;
}

void CCUserDefault::quarantine(const std::string& problem)
{
    char stamp[32];
    time_t now = time(nullptr);
    struct tm parts;
    gmtime_r(&now, &parts);
    strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &parts);
    std::string aside = m_path + ".damaged-" + stamp;
    struct stat st;
    // rename would replace an existing file, so a name already in use gets "-2", "-3" and so on,
    // as when two stores are set aside within one second. lstat also sees a dangling symbolic link
    // as taken.
    for (int n = 2; lstat(aside.c_str(), &st) == 0 && n < 1000; ++n) {
        aside = m_path + ".damaged-" + stamp + "-" + std::to_string(n);
    }
    if (rename(m_path.c_str(), aside.c_str()) != 0) {
        // flush checks this flag before it writes; values can still be read and set in memory.
        m_blocked = true;
        debugLog("[CCUserDefault] %s: unreadable store (%s) and it cannot be moved aside (%s); "
                 "it will not be overwritten", m_path.c_str(), problem.c_str(), std::strerror(errno));
        return;
    }
    debugLog("[CCUserDefault] %s: damaged store (%s), kept as %s; starting empty",
             m_path.c_str(), problem.c_str(), aside.c_str());
}

// The pointer leads into the map and holds only until that entry is changed or removed, or the
// store is reset, so the getters copy or parse at once.
const std::string* CCUserDefault::find(const char* key)
{
    if (!key) {
        return nullptr;
    }
    ensureLoaded();
    auto it = m_values.find(key);
    return it == m_values.end() ? nullptr : &it->second.value;
}

void CCUserDefault::setValue(const char* key, std::string value)
{
    if (!key) {
        return;
    }
    ensureLoaded();
    auto it = m_values.find(key);
    if (it == m_values.end()) {
        m_values.emplace(key, Entry{std::move(value), std::string()});
        m_dirty = true;
    } else if (it->second.value != value) {
        it->second.value = std::move(value);
        // The cached line holds the old value; emptying it makes fileText build it again.
        it->second.line.clear();
        m_dirty = true;
    }
}

bool CCUserDefault::getBoolForKey(const char* key, bool defaultValue)
{
    const std::string* text = find(key);
    return text ? *text == "true" : defaultValue;
}

int CCUserDefault::getIntegerForKey(const char* key, int defaultValue)
{
    const std::string* text = find(key);
    if (!text) {
        return defaultValue;
    }
    long long v = textconv::parseInteger(text->c_str());
    // Numbers outside the int range are clamped: a stored 3000000000 reads as 2147483647.
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
}

float CCUserDefault::getFloatForKey(const char* key, float defaultValue)
{
    const std::string* text = find(key);
    if (!text) {
        return defaultValue;
    }
    double v = textconv::parseDouble(text->c_str());
    // A stored value beyond the float range, such as 1e300, reads as 0, not as infinity and not as
    // the default.
    return std::fabs(v) > FLT_MAX ? 0.0f : static_cast<float>(v);
}

double CCUserDefault::getDoubleForKey(const char* key, double defaultValue)
{
    const std::string* text = find(key);
    return text ? textconv::parseDouble(text->c_str()) : defaultValue;
}

std::string CCUserDefault::getStringForKey(const char* key, const std::string& defaultValue)
{
    const std::string* text = find(key);
    return text ? *text : defaultValue;
}

void CCUserDefault::setBoolForKey(const char* key, bool value)
{
    setValue(key, value ? "true" : "false");
}

void CCUserDefault::setIntegerForKey(const char* key, int value)
{
    setValue(key, std::to_string(value));
}

void CCUserDefault::setFloatForKey(const char* key, float value)
{
    setValue(key, shortestText(value));
}

void CCUserDefault::setDoubleForKey(const char* key, double value)
{
    setValue(key, shortestText(value));
}

void CCUserDefault::setStringForKey(const char* key, const std::string& value)
{
    setValue(key, value);
}

void CCUserDefault::setStringForKey(const char* key, std::string&& value)
{
    setValue(key, std::move(value));
}

bool CCUserDefault::hasKey(const char* key)
{
    return find(key) != nullptr;
}

void CCUserDefault::removeKey(const char* key)
{
    if (key) {
        ensureLoaded();
        // Removing an absent key leaves the flag as it was, so it causes no write.
        m_dirty |= m_values.erase(key) > 0;
    }
}

// Makes two passes: the first builds missing lines and adds up the sizes, the second joins the
// lines in a buffer reserved once. The map is ordered by key, so equal contents give equal text in
// whatever order they were set.
std::string CCUserDefault::fileText()
{
    ensureLoaded();
    static const char kHead[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<userDefaults>\n";
    static const char kTail[] = "</userDefaults>\n";
    size_t size = sizeof kHead + sizeof kTail;
    for (auto& entry : m_values) {
        std::string& line = entry.second.line;
        // A built line is never empty, as it holds at least the markup, so emptiness can serve as
        // the "not built" mark.
        if (line.empty()) {
            // The markup around key and value takes 15 characters, so a line without escapes fits
            // without growing.
            line.reserve(entry.first.size() + entry.second.value.size() + 16);
            line += "<e k=\"";
            appendEscaped(line, entry.first);
            line += "\" v=\"";
            appendEscaped(line, entry.second.value);
            line += "\"/>\n";
        }
        size += line.size();
    }
    std::string out;
    out.reserve(size);
    out += kHead;
    for (const auto& entry : m_values) {
        out += entry.second.line;
    }
    out += kTail;
    return out;
}

bool CCUserDefault::flush()
{
    // Loading has to come first: it removes temporaries bearing our own process number, which must
    // not happen once the one below exists.
    ensureLoaded();
    if (!m_dirty) {
        return true;
    }
    if (m_blocked) {
        debugLog("[CCUserDefault] %s: not written, the unreadable store there is kept", m_path.c_str());
        return false;
    }
    std::string text = fileText();
    // The temporary lies in the same folder as the store, because rename works only within one
    // file system; the process number keeps two players from writing the same one.
    std::string temp = m_path + "." + std::to_string(static_cast<long>(getpid())) + ".tmp";
    const char* step = "create";
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    std::string folder = parentFolder(m_path);
    if (fd < 0 && errno == ENOENT && !folder.empty()) {
        // The folder went away (or was never made); only then is it worth the calls.
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
        fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    }
    bool ok = fd >= 0;
    if (ok) {
        step = "write";
        ok = writeAll(fd, text);
        int closed = close(fd);
        // Some file systems report a failed write only at close, so the store is not replaced
        // until close has succeeded.
        if (ok && closed != 0) {
            step = "close";
            ok = false;
        }
    }
    if (ok) {
        step = "rename";
        ok = rename(temp.c_str(), m_path.c_str()) == 0;
    }
    if (!ok) {
        // Saved at once, since unlink may change errno before the log line uses it.
        int error = errno;
        // If the temporary could not be opened, this flush made nothing to remove.
        if (fd >= 0) {
            unlink(temp.c_str());
        }
        debugLog("[CCUserDefault] %s: flush failed at %s (%s); the previous store is kept",
                 m_path.c_str(), step, std::strerror(error));
        return false;
    }
    // Cleared only after the rename, so after a failure the next flush tries again with all
    // values.
    m_dirty = false;
    return true;
}

NS_CC_END
