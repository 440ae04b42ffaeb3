#include "General/Navigation/UINavigationBar+ZUNJumpBackNavigation.h"

#include "General/Analytics/FlurryWrapper.h"
#include "General/Analytics/GaugewellWrapper.h"
#include "General/Controls/ZUNGuidanceManager.h"
#include "General/Navigation/UIViewController+ZUNJumpBackNavigationNote.h"
#include "General/Navigation/ZUNGuidanceManager+JumpBackNavigation.h"
#include "General/Navigation/ZUNJumpBackSelectionViewController.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/UIKit/UILongPressGestureRecognizer.h"
#include "Platform/UIKit/UINavigationBar.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreenEdgePanGestureRecognizer.h"

namespace {

const char kJumpBackNavigationHelperKey = 0;  // "UINavigationBarJumpBackNavigationHelperKey"

}  // namespace

std::shared_ptr<ZUNJumpBackNavigationBarHelper> ZUNJumpBackNavigationBarHelper::helperOf(UINavigationBar& bar) {
    auto* helper = bar.associatedValue<std::shared_ptr<ZUNJumpBackNavigationBarHelper>>(&kJumpBackNavigationHelperKey);
    return helper ? *helper : nullptr;
}

void zun_setJumpBackNavigationBehaviorForNavigationController(
    const std::shared_ptr<UINavigationBar>& bar, const std::shared_ptr<UINavigationController>& navigation) {
    if (!bar || !navigation) return;
    if (ZUNJumpBackNavigationBarHelper::helperOf(*bar)) return;
    auto helper = std::make_shared<ZUNJumpBackNavigationBarHelper>();
    helper->setOwner(bar);
    helper->setTargetNavigationController(navigation);
    bar->setAssociatedObject(&kJumpBackNavigationHelperKey, helper);
}

void zun_setJumpBackNavigationBehaviorEnabled(UINavigationBar& bar, bool enabled) {
    if (auto helper = ZUNJumpBackNavigationBarHelper::helperOf(bar)) helper->lpgr()->setEnabled(enabled);
}

void ZUNJumpBackNavigationBarHelper::setOwner(const std::shared_ptr<UINavigationBar>& bar) {
    owner_ = bar;
    lpgr_ = std::make_shared<UILongPressGestureRecognizer>();
    std::weak_ptr<ZUNJumpBackNavigationBarHelper> weak = self<ZUNJumpBackNavigationBarHelper>();
    lpgr_->addTarget(shared_from_this(), bindWeak(weak, &ZUNJumpBackNavigationBarHelper::longPressed));
    if (bar) bar->addGestureRecognizer(lpgr_);
}

void ZUNJumpBackNavigationBarHelper::setTargetNavigationController(
    const std::shared_ptr<UINavigationController>& navigation) {
    // The edge swipe is not made to wait for the long press: the platform's
    // failure requirement would hold every swipe back until a press on the
    // bar fails, also when the bar never saw the touch.
    target_ = navigation;
}

void ZUNJumpBackNavigationBarHelper::longPressed() {
    if (lpgr_->state() != UIGestureRecognizerState::Began) return;
    auto bar = owner();
    if (!bar) return;
    if (lpgr_->locationInView(bar).x <= 100) backButtonItemLongPressed();
}

void ZUNJumpBackNavigationBarHelper::backButtonItemLongPressed() {
    auto navigation = targetNavigationController();
    std::string pageName;
    if (navigation)
        if (auto top = navigation->topViewController()) pageName = ZUNJumpBackPageName(*top, true);
    FlurryWrapper::logLongPressBackEventInPage(pageName);
    GaugewellWrapper::logLongPressBackEventInPage(pageName);

    if (navigation && !navigation->viewControllers().empty()) {
        auto selector = ZUNJumpBackSelectionViewController::initWithNavigationController(navigation);
        std::weak_ptr<ZUNJumpBackNavigationBarHelper> weak = self<ZUNJumpBackNavigationBarHelper>();
        selector->jumpBackSelected = [weak](std::int64_t position) {
            auto helper = weak.lock();
            if (!helper) return;
            auto target = helper->targetNavigationController();
            if (!target || position < 0 || size_t(position) >= target->viewControllers().size()) return;
            const auto& stack = target->viewControllers();
            if (size_t(position) + 1 == stack.size()) return;  // the page on top: nothing to pop
            // The screens above the chosen one go away: the top one may
            // refuse (unsaved input, a web page's own history).
            if (auto* screen = dynamic_cast<ZUNWillGoBack*>(stack.back().get()))
                if (!screen->willGoBack()) return;
            target->popToViewController(stack[size_t(position)], false);
        };
        navigation->presentViewController(selector, false, nullptr);
    }

    auto guidance = ZUNGuidanceManager::manager();
    guidance->dismiss();
    markJumpBackNavigationGuidanceHasAppeared(*guidance);
}
