#pragma once
// Umbrella header of the engine layer.
#include "base/CCPlatformMacros.h"
#include "base/DebugLog.h"
#include "base/CCObject.h"
#include "base/CCGeometry.h"
#include "base/CCString.h"
#include "base/CCArray.h"
#include "base/CCDictionary.h"
#include "base/CCFileUtils.h"
#include "platform/CCUserDefault.h"
