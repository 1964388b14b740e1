// Loading a large generated data folder through the model loader, beside bare pugixml parsing
// and the plist reader on the same files, so the loader's own share is visible.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>
#include <pugixml.hpp>
#include <sys/stat.h>
#include <unistd.h>
#include "cocos2d.h"
#include "model/attributes/QXAttributeTable.h"
#include "model/flow/QXModelCompound.h"
#include "model/QXModelController.h"

USING_NS_CC;

namespace {

constexpr int kFiles = 20;
constexpr int kEntriesPerFile = 250; // 5000 models

// Shaped like a placed object model: a dozen value attributes and components.
class QXBenchModel : public QXModelCompound {
public:
    enum Slot { Position, Rotation, Scale, Opacity, Hidden, Locked, Label, Mode, Tint, Speed, Jump, Key, SlotCount };
    QXBenchModel() : QXModelCompound("QXModelObjectAssetUnit", "Untitled")
    {
        static const QXAttributeDecl rows[] = {
            {Position, "Position", kQXAttrPoint, 0, nullptr, 0, qxdef::point(0, 0)},
            {Rotation, "Rotation", kQXAttrFloat, 0, nullptr, 0, qxdef::number(0)},
            {Scale, "Scale", kQXAttrPoint, 0, nullptr, 0, qxdef::point(1, 1)},
            {Opacity, "Opacity", kQXAttrFloat, 0, nullptr, 0, qxdef::number(255)},
            {Hidden, "Hidden", kQXAttrBoolean, 0, nullptr, 0, qxdef::flag(false)},
            {Locked, "Locked", kQXAttrBoolean, 0, nullptr, 0, qxdef::flag(false)},
            {Label, "Label", kQXAttrString, 0, nullptr, 0, qxdef::text("")},
            {Mode, "Movement", kQXAttrEnum, 0, nullptr, 0, qxdef::text("kMovementPhysics")},
            {Tint, "Tint", kQXAttrColor, 0, nullptr, 0, qxdef::color(255, 255, 255, 255)},
            {Speed, "Linear Velocity", kQXAttrPoint, 1, nullptr, 0, qxdef::point(0, 0)},
            {Jump, "Jump Force", kQXAttrFloat, 0, nullptr, 0, qxdef::number(10)},
            {Key, "Key", kQXAttrKey, 0, nullptr, 0, qxdef::key(-1)},
        };
        m_slots.declare(this, rows);
    }

private:
    QXAttributeSlots<SlotCount> m_slots;
};

std::string entry(unsigned int id)
{
    char buf[2048];
    std::snprintf(buf, sizeof buf,
                  "<dict><key>className</key><string>QXModelObjectAssetUnit</string>"
                  "<key>id</key><string>%u</string>"
                  "<key>Name</key><dict><key>value</key><string>Unit %u</string></dict>"
                  "<key>Position</key><dict><key>value</key><string>{%u.500,-%u.250}</string></dict>"
                  "<key>Rotation</key><dict><key>value</key><string>%f</string>"
                  "<key>animations</key><array><dict><key>state</key><string>1</string><key>animation</key>"
                  "<dict><key>points</key><array><string>{0.000,0.000}</string><string>{0.000,0.000}</string>"
                  "<string>{1.000,90.000}</string><string>{90.000,90.000}</string></array>"
                  "<key>preset</key><string>4</string></dict></dict></array></dict>"
                  "<key>Scale</key><dict><key>value</key><string>{1.000,1.000}</string></dict>"
                  "<key>Hidden</key><dict><key>value</key><string>1</string></dict>"
                  "<key>Movement</key><dict><key>selectedStringValue</key><string>kMovementPath</string></dict>"
                  "<key>Tint</key><dict><key>r</key><string>255.000000</string><key>g</key><string>10.000000</string>"
                  "<key>b</key><string>0.000000</string><key>a</key><string>255.000000</string></dict>"
                  "<key>Linear Velocity</key><dict><key>value</key><string>{3.000,0.000}</string>"
                  "<key>variableValue</key><string>{1.000,1.000}</string></dict>"
                  "<key>zDepth</key><string>%u</string></dict>",
                  id, id, id % 2000, id % 700, (id % 360) * 1.0, id % 50);
    return buf;
}

struct Folder {
    std::string path;
    std::vector<std::string> files;

    Folder()
    {
        char pattern[] = "/tmp/qxbench-XXXXXX";
        path = mkdtemp(pattern);
        unsigned int id = 100;
        for (int f = 0; f < kFiles; ++f) {
            std::string attributes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>ROOT</key><array>";
            std::string connections = attributes;
            for (int e = 0; e < kEntriesPerFile; ++e, ++id) {
                attributes += entry(id);
                connections += "<dict><key>id</key><string>" + std::to_string(id) +
                               "</string><key>components</key><array><string>" + std::to_string(id - 1) +
                               "</string></array></dict>";
            }
            attributes += "</array></dict></plist>\n";
            connections += "</array></dict></plist>\n";
            write("QXModelObjectAssetUnit." + std::to_string(f) + ".attributes.xml", attributes);
            write("QXModelObjectAssetUnit." + std::to_string(f) + ".connections.xml", connections);
        }
    }
    ~Folder() { std::system(("rm -rf '" + path + "'").c_str()); }
    void write(const std::string& name, const std::string& text)
    {
        files.push_back(path + "/" + name);
        std::ofstream(files.back(), std::ios::binary) << text;
    }
};

Folder& folder()
{
    static Folder f;
    return f;
}

void quiet()
{
    setDebugLogSink([](const char*) {});
}

void BM_LoaderFullLoad(benchmark::State& state)
{
    quiet();
    Folder& data = folder();
    QXModelController* controller = QXModelController::sharedInstance();
    controller->registerClass("QXModelObjectAssetUnit", qxCreateModel<QXBenchModel>);
    size_t models = 0;
    for (auto _ : state) {
        controller->clean();
        while (!controller->loadStep(data.path)) {
            CCPoolManager::sharedPoolManager()->pop();
        }
        models = controller->modelCount();
    }
    state.counters["models"] = static_cast<double>(models);
    state.counters["files"] = static_cast<double>(data.files.size());
    controller->clean();
    controller->resetClassRegistry();
}
BENCHMARK(BM_LoaderFullLoad)->Unit(benchmark::kMillisecond);

void BM_PlistReaderOnly(benchmark::State& state)
{
    quiet();
    Folder& data = folder();
    for (auto _ : state) {
        for (const std::string& file : data.files) {
            benchmark::DoNotOptimize(CCDictionary::createWithContentsOfFile(file.c_str()));
            // Freed per file, as the loader's frames do.
            CCPoolManager::sharedPoolManager()->pop();
        }
    }
}
BENCHMARK(BM_PlistReaderOnly)->Unit(benchmark::kMillisecond);

void BM_PugixmlOnly(benchmark::State& state)
{
    Folder& data = folder();
    for (auto _ : state) {
        for (const std::string& file : data.files) {
            pugi::xml_document doc;
            benchmark::DoNotOptimize(doc.load_file(file.c_str()));
        }
    }
}
BENCHMARK(BM_PugixmlOnly)->Unit(benchmark::kMillisecond);

} // namespace
