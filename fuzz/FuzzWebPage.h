#pragma once
// The web page fuzz targets' limits: a few script steps and half a second per
// script, set once, so an input that loops ends quickly.
#include "Platform/WebKit/PlatformWebPage.h"

inline void zunFuzzLimitWebPageScripts() {
    static const bool configured = [] {
        PlatformWebPage::setScriptStepBudget(64);
        PlatformWebPage::setScriptTimeLimit(0.5);
        return true;
    }();
    (void)configured;
}
