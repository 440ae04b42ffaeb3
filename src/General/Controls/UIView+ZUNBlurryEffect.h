#pragma once
#include <memory>

#include "Platform/UIKit/UIVisualEffectView.h"

// A system blur behind a translucent bar: a blur view of the style inserted
// into the view's superview directly below the view, its edges pinned to the
// view's, and the view's background alpha lowered to at most the style
// sheet's valueOfBlurryBackgroundAlpha so the blur shows through. Null (and
// nothing changed) before system version 8.0 or without a superview. Main
// thread only.
std::shared_ptr<UIVisualEffectView> zun_createBlurryBackgroundView(const std::shared_ptr<UIView>& view,
                                                                   UIBlurEffectStyle style);
