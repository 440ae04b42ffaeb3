#include "General/Controls/UIView+ZUNBlurryEffect.h"

#include <algorithm>

#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Support/Layout/ConstraintBuilder.h"

std::shared_ptr<UIVisualEffectView> zun_createBlurryBackgroundView(const std::shared_ptr<UIView>& view,
                                                                   UIBlurEffectStyle style) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!view) return nullptr;
    if (PlatformDevice::compareSystemVersion("8.0") == NSOrderedAscending) return nullptr;
    auto superview = view->superview();
    if (!superview) return nullptr;

    auto blur = std::make_shared<UIVisualEffectView>(UIBlurEffect::effectWithStyle(style));
    superview->insertSubviewBelowSubview(blur, view);
    UIView* target = view.get();
    ConstraintBuilder::make(blur, [target](ConstraintMaker& make) { make.edges().equalTo(target); });

    if (const auto& background = view->backgroundColor()) {
        const CGFloat limit = ZUNStyleSheet::currentStyleSheet()->valueOfBlurryBackgroundAlpha();
        view->setBackgroundColor(background->colorWithAlphaComponent(std::min(background->alpha(), limit)));
    }
    return blur;
}
