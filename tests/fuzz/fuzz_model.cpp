// Fuzzes the plist reader, the plist document views, and everything that reads a parsed model file: the loader's two passes,
// every model class with a creator, every attribute kind and the curves.
#include <cstddef>
#include <cstdint>
#include "cocos2d.h"
#include "base/CCPlistDocument.h"
#include "model/attributes/QXAnimationCurve.h"
#include "model/QXDataAccess.h"
#include "model/QXModelController.h"

USING_NS_CC;

namespace {

// Hands one dictionary to every attribute kind the factory makes for codes 0 to 18, then to a
// curve on the stack. The results are dropped, so an input fails by crashing or by tripping a
// sanitizer or an assertion.
void exerciseAttributes(CCDictionary* value)
{
    for (int code = 0; code <= 18; ++code) {
        QXPAttribute* attribute = QXPAttribute::createAttribute(nullptr, code, 0);
        // A code for which the factory returns null is skipped, so gaps in the numbering are
        // allowed.
        if (!attribute) {
            continue;
        }
        attribute->initWithDictionary(value);
        attribute->initConnectionsWithDictionary(value);
        attribute->getDictionary();
        attribute->getConnectionsDictionary();
        // States -1 to 5 are asked whatever the dictionary held, so the lookups must cope with a
        // negative state and with curves that were not in the data.
        for (int state = -1; state <= 5; ++state) {
            attribute->curvePointsForState(state);
            for (QXAnimationCurve* curve : attribute->curvesForState(state)) {
                curve->valueAt(0.5f);
            }
        }
        attribute->release();
    }
    QXAnimationCurve curve;
    curve.initWithDictionary(value);
    curve.valueAt(0.25f);
    curve.keyFrames();
    curve.getDictionary();
}

// Gives the same entry to each registered class, whatever class the entry itself names, so a model
// meets keys and value types meant for another. Attributes are read before connections, in the
// order of the loader's passes.
void exerciseModels(CCDictionary* entry)
{
    QXModelController* controller = QXModelController::sharedInstance();
    for (const std::string& name : controller->classNames()) {
        QXModel* model = controller->constructModel(name);
        if (!model) {
            continue;
        }
        model->initWithDictionary(entry);
        model->getDictionary();
        model->initConnectionsWithDictionary(entry);
        model->getConnectionsDictionary();
        model->release();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setDebugLogSink([](const char*) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QXModelController* controller = QXModelController::sharedInstance();
    CCDictionary* file = CCDictionary::createWithContentsOfData(reinterpret_cast<const char*>(data), size, "fuzz");
    if (file) {
        // Pass 0 reads attributes and pass 1 connections. The order matters because a connection
        // can refer to a model that the first pass created.
        controller->applyDictionary(file, 0, "QXModelGeneralSettings");
        controller->applyDictionary(file, 1, "QXModelGeneralSettings");
        // The whole file also stands in for an entry, so an input without a "ROOT" array still
        // reaches the model and attribute readers.
        exerciseModels(file);
        exerciseAttributes(file);
        if (CCArray* root = qxArrayForKey(file, "ROOT")) {
            // Eight entries bound the work, since each goes through every class and each of its
            // dictionary values through all 19 attribute codes.
            for (unsigned int i = 0; i < root->count() && i < 8; ++i) {
                if (CCDictionary* entry = qxDictionaryAt(root, i)) {
                    exerciseModels(entry);
                    CCDictElement* element = nullptr;
                    CCDICT_FOREACH(entry, element)
                    {
                        if (CCDictionary* value = dynamic_cast<CCDictionary*>(element->getObject())) {
                            exerciseAttributes(value);
                        }
                    }
                }
            }
        }
    }
    // The controller is shared by the whole process, so it is emptied here to keep these models
    // out of the second route, and again at the end to keep them out of the next input.
    controller->clean();

    // The loader's own route: the same bytes as a document, its entries read through views.
    CCPlistDocument document;
    document.setData(reinterpret_cast<const char*>(data), size);
    if (document.parse("fuzz")) {
        controller->loader().applyRoot(document.root(), QXLoadPass::Attributes, "QXModelGeneralSettings");
        controller->loader().applyRoot(document.root(), QXLoadPass::Connections, "QXModelGeneralSettings");
        document.root().toObject();
    }
    controller->clean();
    return 0;
}
