#pragma once
#include <map>
#include <string>
#include "base/CCPlatformMacros.h"

NS_CC_BEGIN

// The player's key-value store. Every value is kept as text in memory; the file is read whole on
// first use and written only by `flush`. Keys and values may be any text (data-derived names
// included): the file escapes both, so every byte string reads back exactly.
//
// A flush writes a temporary file beside the store ("<store>.<pid>.tmp", truncated by every
// flush of the process) and renames it over the old one, so a crash or a kill at any moment
// leaves either the old or the new file whole. It does not sync the disk: the store is flushed
// during play and a sync would stall the frame. A kill can leave the temporary behind; the next
// load removes those of processes that no longer run.
//
// Flushes come during play (every coin), so each entry keeps its escaped line and only changed
// entries are escaped again; the file text is built in one buffer and written in one call.
//
// A store file that cannot be read back is renamed aside (a ".damaged-" suffix), logged, and the
// store starts empty; should that rename fail, flushes are refused so the only copy survives.
class CCUserDefault {
public:
    static CCUserDefault* sharedUserDefault();
    static void purgeSharedUserDefault();

    // Absent keys give the default. Integers read like CCString::intValue, booleans are the
    // texts "true" and "false" (any other text reads as false).
    bool getBoolForKey(const char* key, bool defaultValue = false);
    int getIntegerForKey(const char* key, int defaultValue = 0);
    float getFloatForKey(const char* key, float defaultValue = 0.0f);
    double getDoubleForKey(const char* key, double defaultValue = 0.0);
    std::string getStringForKey(const char* key, const std::string& defaultValue = std::string());

    // Memory only; a null key is ignored.
    void setBoolForKey(const char* key, bool value);
    void setIntegerForKey(const char* key, int value);
    void setFloatForKey(const char* key, float value);
    void setDoubleForKey(const char* key, double value);
    void setStringForKey(const char* key, const std::string& value);
    // Takes the text over (saves hand in large texts built for the purpose).
    void setStringForKey(const char* key, std::string&& value);

    bool hasKey(const char* key);
    void removeKey(const char* key);

    // Writes the store when it changed since it was read or last written. False, with a log
    // line, when the file could not be replaced; the previous file is then untouched and the
    // values stay in memory for the next flush.
    bool flush();

    // The store file. Choosing another file drops unflushed changes; the new file is read on
    // next use. Choosing the same file again changes nothing. The default is "UserDefault.xml" in CCFileUtils' writable path.
    void setFilePath(const std::string& path);
    const std::string& getFilePath() const { return m_path; }
    // One store per application: "UserDefault.xml" in the folder "<name>/" of the writable
    // path, the name made safe for a folder name (see `safeFileName`; empty gives "default").
    // The folder is made here; when it cannot be, the store lives in the working folder.
    void setStoreName(const std::string& name);

    // `text` reduced to one safe path component: no '/', '\', control or shell-special
    // characters (each becomes '_'), no leading dots or blanks, at most 96 bytes, cut at a
    // character boundary. Empty results give `fallback`.
    static std::string safeFileName(const std::string& text, const std::string& fallback);

    // The file text for the current values (what `flush` writes).
    std::string fileText();

private:
    CCUserDefault();
    void ensureLoaded();
    bool readFile(std::string* problem);
    void quarantine(const std::string& problem);
    void setValue(const char* key, std::string value);
    const std::string* find(const char* key);

    void removeStaleTemporaries();

    struct Entry {
        std::string value;
        std::string line;  // the entry's line in the file text; empty until built or after a change
    };
    std::map<std::string, Entry> m_values;
    std::string m_path;
    bool m_loaded = false;
    bool m_dirty = false;
    // Set when a damaged file could not be moved aside: writing would destroy it.
    bool m_blocked = false;
};

NS_CC_END
