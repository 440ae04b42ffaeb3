#include "Sections/Shared/ExpertHelp/View/ZUNUserHeaderControl+ExpertHelp.h"

#include "General/Controls/ZUNUserAvatarView.h"
#include "General/Controls/ZUNUserHeaderControl.h"
#include "General/StyleSheets/Areas/ZUNExpertHelpStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIImageView.h"

void setupUIForExpert(ZUNUserHeaderControl& control, bool isExpert) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto& sheet = ZUNExpertHelpStyleSheet::currentStyleSheet();
    control.setUserTag(std::nullopt);
    const auto& layer = control.avatarView()->headerImageView()->layer();
    layer->setBorderWidth(isExpert ? sheet->helpEntryHeaderImageBorderWidth() : 0);
    layer->setBorderColor(sheet->colorOfOrangeTint()->CGColor());
}
