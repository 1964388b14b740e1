#include "app/QXPAppDelegate.h"

QXPAppDelegate::QXPAppDelegate() = default;
QXPAppDelegate::~QXPAppDelegate() = default;

bool QXPAppDelegate::applicationDidFinishLaunching() { return true; }
void QXPAppDelegate::applicationDidEnterBackground() {}
void QXPAppDelegate::applicationWillEnterForeground() {}
