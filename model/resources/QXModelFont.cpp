/*
 * Sets up the attributes that describe a font and names the bitmap font file that belongs to it.
 * The constructor declares one attribute per row of a static table and then looks up the size by
 * slot to limit it, so the declaration has to come first.
 */
#include "model/resources/QXModelFont.h"
#include "model/attributes/QXAttributeTable.h"

USING_NS_CC;

namespace {

// Each enumerator is the first field of one row in kFontRows. kFontSlotCount must stay last
// because it sizes the slot array in the constructor.
enum FontSlot {
    kFontName, kFontSize, kShadowOffset, kCanvasSize, kPadding, kStrokeWidth, kMainColor,
    kGradientColor, kStrokeColor, kShadowColor, kDrawShadow, kDrawStroke, kDrawGradient, kFontSlotCount
};

const QXAttributeDecl kFontRows[] = {
    {kFontName, "Font name", kQXAttrString, 0, nullptr, 0, qxdef::text("Arial")},
    {kFontSize, "Font size", kQXAttrFloat, 0, nullptr, 0, qxdef::number(60)},
    {kShadowOffset, "Shadow Offset", kQXAttrPoint, 0, nullptr, 0, qxdef::point(3, -3)},
    {kCanvasSize, "Canvas size", kQXAttrPoint, 0, nullptr, 0, qxdef::point(512, 512)},
    {kPadding, "Padding", kQXAttrFloat, 0, nullptr, 0, qxdef::number(4)},
    {kStrokeWidth, "Stroke Width", kQXAttrFloat, 0, nullptr, 0, qxdef::number(1)},
    {kMainColor, "Main Color", kQXAttrColor, 0, nullptr, 0, qxdef::color(200, 200, 200, 255)},
    {kGradientColor, "Gradient Color", kQXAttrColor, 0, nullptr, 0, qxdef::color(100, 100, 100, 255)},
    {kStrokeColor, "Stroke Color", kQXAttrColor, 0, nullptr, 0, qxdef::color(255, 255, 255, 255)},
    {kShadowColor, "Shadow Color", kQXAttrColor, 0, nullptr, 0, qxdef::color(0, 0, 0, 125)},
    {kDrawShadow, "Draw Shadow", kQXAttrBoolean, 0, nullptr, 0, qxdef::flag(false)},
    {kDrawStroke, "Draw Stroke", kQXAttrBoolean, 0, nullptr, 0, qxdef::flag(false)},
    {kDrawGradient, "Draw Gradient", kQXAttrBoolean, 0, nullptr, 0, qxdef::flag(true)},
};

}  // namespace

QXModelFont::QXModelFont() : QXModel("QXModelFont", "Default Font")
{
    QXAttributeSlots<kFontSlotCount> slots;
    slots.declare(this, kFontRows);
    // Together these keep the default of 60 inside the range 1 to 300.
    slots.floatAttr(kFontSize)->setMin(1);
    slots.floatAttr(kFontSize)->setMax(300);
}

// The path follows the id, so a font with id 7 reads QXModelFont_ID7.fnt.
std::string QXModelFont::fontFilePath() const
{
    return "data/fonts/QXModelFont_ID" + std::to_string(id()) + ".fnt";
}
