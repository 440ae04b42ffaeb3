#include "Platform/UIKit/UIProgressView.h"

#include <algorithm>
#include <cmath>

#include "Platform/Foundation/PlatformThreadCheck.h"

void UIProgressView::setProgress(float progress) {
    ZUN_ASSERT_MAIN_THREAD();
    progress_ = std::isnan(progress) ? 0.f : std::clamp(progress, 0.f, 1.f);
}
