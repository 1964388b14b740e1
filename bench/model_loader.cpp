// The whole load of one large model file into models, beside bare pugixml parsing the same bytes
// in the same program, with the peak memory of each. The file is written by the test fixture
// script with Python's plistlib: 5,000 button models of 22 keys with every attribute kind the
// class has. Timings are medians of repeated runs in this process; each peak is the max RSS of a
// child process (this program run again) that does one variant once.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <vector>
#include <pugixml.hpp>
#include <sys/stat.h>
#include <unistd.h>
#include "cocos2d.h"
#include "model/QXModelController.h"

USING_NS_CC;

// Counts the C++ allocations of the whole program, for the allocations per model.
namespace {
unsigned long long g_allocations = 0;
}
void* operator new(size_t size)
{
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](size_t size)
{
    return operator new(size);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, size_t) noexcept
{
    std::free(p);
}

namespace {

constexpr int kButtons = 5000;
constexpr int kRuns = 15;
const char* const kClass = "QXModelObjectButton";

using Clock = std::chrono::steady_clock;

// The variants, each run once by a child for its peak memory.
const char* const kVariants[] = {"baseline", "pugixml", "pugixml-inplace", "plist-tree", "load"};

void quiet()
{
    setDebugLogSink([](const char*) {});
}

// Bare pugixml as a plain user calls it: load_file with the default options.
bool parsePugixml(const std::string& path)
{
    pugi::xml_document doc;
    return static_cast<bool>(doc.load_file(path.c_str()));
}

// Bare pugixml the way the loader parses: in place from one read buffer, text on the elements.
bool parsePugixmlInPlace(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        return false;
    }
    std::fseek(f, 0, SEEK_END);
    long size = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    std::vector<char> buffer(static_cast<size_t>(size) + 1);
    size_t got = std::fread(buffer.data(), 1, static_cast<size_t>(size), f);
    std::fclose(f);
    pugi::xml_document doc;
    return static_cast<bool>(doc.load_buffer_inplace(buffer.data(), got, pugi::parse_default | pugi::parse_embed_pcdata));
}

// The engine's plist reader: the whole CCDictionary tree, then freed.
bool readPlistTree(const std::string& path)
{
    bool ok = CCDictionary::createWithContentsOfFile(path.c_str()) != nullptr;
    CCPoolManager::sharedPoolManager()->pop();
    return ok;
}

// The whole load into registered models; the models stay until the next clean.
bool loadModels(const std::string& path)
{
    QXModelController* controller = QXModelController::sharedInstance();
    QXLoadResult result = controller->loader().loadFile(path, QXLoadPass::Attributes, kClass);
    CCPoolManager::sharedPoolManager()->pop();
    return result == QXLoadResult::Loaded && controller->modelCount() == static_cast<size_t>(kButtons);
}

bool runVariant(const std::string& name, const std::string& path)
{
    if (name == "baseline") {
        QXModelController::sharedInstance();
        return true;
    }
    if (name == "pugixml") return parsePugixml(path);
    if (name == "pugixml-inplace") return parsePugixmlInPlace(path);
    if (name == "plist-tree") return readPlistTree(path);
    if (name == "load") return loadModels(path);
    return false;
}

double medianMs(const std::function<bool()>& run, const std::function<void()>& after = nullptr)
{
    std::vector<double> ms;
    for (int i = 0; i < kRuns; ++i) {
        Clock::time_point start = Clock::now();
        if (!run()) {
            std::fprintf(stderr, "run failed\n");
            std::exit(1);
        }
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (after) {
            after();
        }
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

// This process's peak resident memory in KiB (its own address space only, unlike the
// rusage of a child, which also counts the parent's memory at the fork).
long peakKiB()
{
    FILE* f = std::fopen("/proc/self/status", "r");
    char line[256];
    long kib = -1;
    while (f && std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, "VmHWM:", 6) == 0) {
            kib = std::strtol(line + 6, nullptr, 10);
        }
    }
    if (f) {
        std::fclose(f);
    }
    return kib;
}

// Peak memory in MiB of this program run again for one variant.
double peakMiB(const char* self, const char* variant, const std::string& path)
{
    std::string command = std::string("'") + self + "' --variant " + variant + " '" + path + "'";
    FILE* child = popen(command.c_str(), "r");
    long kib = -1;
    if (!child || std::fscanf(child, "%ld", &kib) != 1 || pclose(child) != 0 || kib <= 0) {
        std::fprintf(stderr, "variant %s failed\n", variant);
        std::exit(1);
    }
    return static_cast<double>(kib) / 1024.0;
}

} // namespace

int main(int argc, char** argv)
{
    quiet();
    if (argc == 4 && std::strcmp(argv[1], "--variant") == 0) {
        if (!runVariant(argv[2], argv[3])) {
            return 1;
        }
        std::printf("%ld\n", peakKiB());
        return 0;
    }

    char dir[] = "/tmp/qxbench-loader-XXXXXX";
    if (!mkdtemp(dir)) {
        return 1;
    }
    const std::string path = std::string(dir) + "/" + kClass + ".0.attributes.xml";
    std::string command = "python3 '" QX_BENCH_TESTS "/model/make_fixture.py' --buttons " +
                          std::to_string(kButtons) + " '" + path + "'";
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "fixture script failed: %s\n", command.c_str());
        return 1;
    }

    struct stat st {};
    stat(path.c_str(), &st);
    const long long bytes = static_cast<long long>(st.st_size);

    QXModelController* controller = QXModelController::sharedInstance();
    controller->clean();
    const double pugixml = medianMs([&] { return parsePugixml(path); });
    const double inplace = medianMs([&] { return parsePugixmlInPlace(path); });
    const double tree = medianMs([&] { return readPlistTree(path); });
    const double load = medianMs([&] { return loadModels(path); }, [&] { controller->clean(); });

    unsigned long long before = g_allocations;
    loadModels(path);
    const double allocations = static_cast<double>(g_allocations - before) / kButtons;
    controller->clean();

    std::vector<double> peaks;
    for (const char* variant : kVariants) {
        peaks.push_back(peakMiB(argv[0], variant, path));
    }
    std::remove(path.c_str());
    rmdir(dir);

    std::printf("model file: %d %s entries, %.1f MB, median of %d runs\n", kButtons, kClass,
                static_cast<double>(bytes) / 1e6, kRuns);
    std::printf("  %-36s %8.1f ms\n", "bare pugixml (load_file, defaults)", pugixml);
    std::printf("  %-36s %8.1f ms  (%.2fx pugixml)\n", "bare pugixml (in place, as loaded)", inplace, inplace / pugixml);
    std::printf("  %-36s %8.1f ms  (%.2fx pugixml)\n", "plist reader (CCDictionary tree)", tree, tree / pugixml);
    std::printf("  %-36s %8.1f ms  (%.2fx pugixml, %.2fx in-place pugixml)   goal <= 2x, aim 1.5x\n",
                "whole load into models", load, load / pugixml, load / inplace);
    std::printf("  C++ allocations per model in the whole load: %.1f\n", allocations);
    std::printf("peak memory (max RSS of a child doing it once; baseline: the same program idle)\n");
    const double base = peaks[0];
    for (size_t i = 1; i < peaks.size(); ++i) {
        std::printf("  %-36s %8.1f MiB  (%.1f above baseline)\n", kVariants[i], peaks[i], peaks[i] - base);
    }
    std::printf("  %-36s %8.1f MiB\n", "baseline", base);
    std::printf("  load / pugixml: %.2fx  (above baseline %.2fx)   goal <= 1.5x\n", peaks[4] / peaks[1],
                (peaks[4] - base) / (peaks[1] - base));
    return 0;
}
