#include "General/Web/Share/ZUNShareButton.h"

#include <string>

#include "General/Controls/UIControl+ZUNTransitionToNormalStateBehavior.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIImage.h"

std::shared_ptr<ZUNShareButton> ZUNShareButton::initWithStyle(std::uint8_t style) {
    ZUN_ASSERT_MAIN_THREAD();
    auto button = std::make_shared<ZUNShareButton>();
    button->setupWithStyle(style);
    button->setNeedsTouchEffect(false);
    zun_addTransitionToNormalStateBehavior(*button);
    return button;
}

void ZUNShareButton::applyStyle() {
    const auto sheet = ZUNStyleSheet::currentStyleSheet();
    switch (style()) {
        case 0:
        case 2:
            setImage(UIImage::imageNamed("ic_share"), UIControlStateNormal);
            setImage(UIImage::imageNamed("ic_shared"), UIControlStateHighlighted);
            setTitleColor(sheet->colorOfDarkText(), UIControlStateNormal);
            setTitleColor(sheet->colorOfDarkerText(), UIControlStateHighlighted);
            break;
        case 1:
            setImage(UIImage::imageNamed("ic_share_white"), UIControlStateNormal);
            setImage(UIImage::imageNamed("ic_shared_white"), UIControlStateHighlighted);
            setTitleColor(sheet->colorOfLighterText(), UIControlStateNormal);
            setTitleColor(sheet->colorOfLightText(), UIControlStateHighlighted);
            break;
        default:
            setImage(nullptr, UIControlStateNormal);
            setImage(nullptr, UIControlStateHighlighted);
            setTitleColor(nullptr, UIControlStateNormal);
            setTitleColor(nullptr, UIControlStateHighlighted);
            break;
    }
    setTitle(std::string("分享"), UIControlStateNormal);
}
