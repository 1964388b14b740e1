#pragma once
#include <cstddef>
#include <memory>
#include "base/CCPlistValue.h"

NS_CC_BEGIN

// A plist XML file parsed in place from its own buffer, read through CCPlistValue views
// without building a CCDictionary tree. Not copyable; views die with it.
class CCPlistDocument {
public:
    enum class Status {
        Loaded,
        Missing,   // the file does not exist (the open's ENOENT or ENOTDIR)
        Unreadable // it exists but cannot be read: open or read error, not a regular file
    };

    CCPlistDocument();
    ~CCPlistDocument();
    CCPlistDocument(const CCPlistDocument&) = delete;
    CCPlistDocument& operator=(const CCPlistDocument&) = delete;

    // Opens the file once (through CCFileUtils' resource root) and reads it whole. Quiet when
    // the file is missing; read errors are logged.
    Status readFile(const char* path);
    // Takes the text; `origin` names it in log lines.
    void setData(const char* data, size_t size);

    // Parses what readFile or setData gave. The root must be a dictionary (or a <plist> holding
    // one) nested at most kPlistMaxDepth deep; otherwise, and for malformed XML, logs why under
    // the origin's name and answers false. Unknown value elements are logged and skipped.
    bool parse(const char* origin);

    // The root dictionary after a successful parse, else none.
    CCPlistValue root() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

NS_CC_END
