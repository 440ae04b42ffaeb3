#include "General/Controls/ZUNUIButton.h"

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSTimer.h"
#include "Platform/Foundation/PlatformThreadCheck.h"

namespace {
constexpr double kZUNUIButtonHighlightDuration = 0.5;
}

void ZUNUIButton::touchUpInside() {
    ZUN_ASSERT_MAIN_THREAD();
    auto strong = self<ZUNUIButton>();
    dispatch_async(dispatch_get_main_queue(), [strong] { strong->highlightButton(); });
    NSTimer::scheduledTimerWithTimeInterval(kZUNUIButtonHighlightDuration, false,
                                            [strong](NSTimer&) { strong->unHighlightButton(); });
}

void ZUNUIButton::highlightButton() {
    setHighlighted(true);
}

void ZUNUIButton::unHighlightButton() {
    setHighlighted(false);
}
