#pragma once
#include "model/QXModel.h"

namespace cocos2d {
class CCLabelBMFont;
}

// A font of the game. The player draws with the bitmap font the editor rendered from it,
// "data/fonts/QXModelFont_ID<id>.fnt"; the attributes are kept as data.
class QXModelFont : public QXModel {
public:
    QXModelFont();

    std::string fontFilePath() const;
    // A new label showing "0", left aligned, anchored at (0, 0.5). The caller owns it (not
    // autoreleased). None when the font file cannot be loaded.
    cocos2d::CCLabelBMFont* createLabel() const;
};
