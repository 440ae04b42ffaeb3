#include "Sections/Games/GamePage/ZUNDownloadGameButton.h"

#include "General/Additions/UIImage+QelEnhanced.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIImage.h"

void ZUNDownloadGameButton::setup() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIButton::setup();
    const auto& css = ZUNStyleSheet::defaultStyleSheet();
    setTitleColor(css->borderedButtonTitleColor(), UIControlStateNormal);
    setTitleColor(css->borderedButtonTitleColor(), UIControlStateHighlighted);
    layer()->setCornerRadius(css->borderedButtonBorderCornerRadius());
    layer()->setBorderColor(css->borderedButtonBorderColor()->CGColor());
    layer()->setBorderWidth(css->borderedButtonBorderWidth());
    setBackgroundImage(imageWithColor(*css->borderedButtonHighlightedBackgroundColor(), frame().size),
                       UIControlStateHighlighted);
}
