#include <gtest/gtest.h>

#include <cmath>

#include "General/Controls/ZUNUserAvatarView.h"
#include "General/Controls/ZUNUserHeaderControl.h"
#include "General/StyleSheets/Areas/ZUNExpertHelpStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UIScreen.h"
#include "PlatformTest.h"
#include "Sections/Shared/ExpertHelp/View/ZUNUserHeaderControl+ExpertHelp.h"

namespace {

using ExpertUserHeader = PlatformTest;

TEST_F(ExpertUserHeader, TheExpertLookDropsTheTagAndRingsTheAvatarInOrangeOnlyForTheExpert) {
    struct Case {
        const char* name;
        bool isExpert;
        double borderWidth;  // in units of the 720-point design
    };
    const Case cases[] = {{"the expert", true, 3}, {"anyone else", false, 0}};
    const double W = UIScreen::mainScreen()->bounds().size.width;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto control = std::make_shared<ZUNUserHeaderControl>(CGRect{{0, 0}, {200, 40}});
        control->setUserTag(std::string("expert"));  // a tag with a ring and a badge
        ASSERT_TRUE(control->userTagImage());
        setupUIForExpert(*control, c.isExpert);
        const auto& layer = control->avatarView()->headerImageView()->layer();
        EXPECT_FALSE(control->userTag());
        EXPECT_FALSE(control->userTagImage());
        EXPECT_DOUBLE_EQ(layer->borderWidth(), std::round(W * c.borderWidth / 720));
        ASSERT_TRUE(layer->borderColor());
        EXPECT_EQ(*layer->borderColor(), ZUNExpertHelpStyleSheet::currentStyleSheet()->colorOfOrangeTint()->CGColor());
    }
}

}  // namespace
