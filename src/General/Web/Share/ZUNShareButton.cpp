#include "General/Web/Share/ZUNShareButton.h"

#include <string>

#include "General/Controls/UIControl+ZUNTransitionToNormalStateBehavior.h"
#include "Platform/Foundation/PlatformThreadCheck.h"

std::shared_ptr<ZUNShareButton> ZUNShareButton::initWithStyle(std::uint8_t style) {
    ZUN_ASSERT_MAIN_THREAD();
    auto button = std::make_shared<ZUNShareButton>(PassKey<ZUNShareButton>());
    button->setupWithStyle(style);
    button->setNeedsTouchEffect(false);
    zun_addTransitionToNormalStateBehavior(*button);
    return button;
}

void ZUNShareButton::applyStyle() {
    applyIconStyle("ic_share", "ic_shared");
    setTitle(std::string("分享"), UIControlStateNormal);
}
