#pragma once
// Media fixtures made at test time by the tools game authors use (ImageMagick, pngcrush,
// icotool, oggenc, lame; see .ci/packages), in a folder of the test's own.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

class ToolFixtures {
public:
    ToolFixtures()
    {
        char pattern[] = "/tmp/qx_media_XXXXXX";
        const char* made = mkdtemp(pattern);
        m_root = made ? made : "";
    }
    ~ToolFixtures() { std::system(("rm -rf '" + m_root + "'").c_str()); }

    const std::string& root() const { return m_root; }
    std::string path(const std::string& name) const { return m_root + "/" + name; }

    static bool have(const char* tool)
    {
        return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
    }

    // Runs `command` in the fixture folder; true when it succeeded.
    bool run(const std::string& command) const
    {
        const std::string line = "cd '" + m_root + "' && " + command + " >/dev/null 2>&1";
        return std::system(line.c_str()) == 0;
    }

    std::vector<unsigned char> read(const std::string& name) const
    {
        std::ifstream in(path(name), std::ios::binary);
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
    }

    void write(const std::string& name, const std::vector<unsigned char>& bytes) const
    {
        std::ofstream out(path(name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }

private:
    std::string m_root;
};

// Skips the test when a fixture tool is missing (CI installs them all).
#define QX_NEED_TOOL(tool)                                                                         \
    do {                                                                                           \
        if (!ToolFixtures::have(tool)) {                                                           \
            GTEST_SKIP() << tool << " is not installed (see .ci/packages)";                        \
        }                                                                                          \
    } while (0)
