#include "General/Navigation/UINavigationBar+ZUNJumpBackNavigation.h"

#include <cstdio>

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
    lpgr_->addTarget(shared_from_this(), [weak](const std::shared_ptr<UIGestureRecognizer>&) {
        if (auto helper = weak.lock()) helper->longPressed();
    });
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
    // The page selector is not part of this build yet: say so rather than
    // pretend a choice was offered.
    std::fprintf(stderr, "jump-back navigation: the page selector is not available\n");
}
