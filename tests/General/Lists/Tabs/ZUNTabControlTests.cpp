/*
 * Checks the look, the layout and the events of a tab control, and the moment at which a segmented
 * control runs its setup. Expected colours, fonts and line widths come from the current style
 * sheet, so the tests follow a change of its values. Layer frames are read after a layout pass,
 * and taps go to a control that stands in a window.
 */
#include <gtest/gtest.h>

#include "General/Lists/Tabs/ZUNTabControl.h"
#include "General/Lists/Tabs/ZUNUISegmentedControl.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/QuartzCore/CATextLayer.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"

namespace {

class ZUNTabControlTest : public PlatformTest {
protected:
    // The control is 300 points wide, so three titles give tabs of 100 points each. The fixture's
    // window keeps the control on screen after this returns.
    std::shared_ptr<ZUNTabControl> makeShownControl(std::vector<std::string> titles) {
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        window->makeKeyAndVisible();
        auto control = std::make_shared<ZUNTabControl>(std::move(titles));
        control->setFrame(CGRectMake(0, 100, 300, 40));
        window->addSubview(control);
        control->layoutIfNeeded();
        return control;
    }
    std::shared_ptr<UIWindow> window;
};

// Takes a control as its constructor left it. The selection is of the box kind, but with height
// and opacity 0 it cannot be seen, so only font and colour mark the selected tab.
void expectTabControlLook(const ZUNTabControl& control) {
    auto css = ZUNStyleSheet::currentStyleSheet();
    EXPECT_EQ(control.css(), css);
    EXPECT_EQ(control.selectedSegmentIndex(), 0);
    EXPECT_TRUE(control.backgroundColor()->isEqual(*css->colorOfSecondLevelNavigationBackground()));
    EXPECT_TRUE(control.titleFont(false)->isEqual(*css->fontOfH4()));
    EXPECT_TRUE(control.titleFont(true)->isEqual(*css->fontOfBoldH4()));
    EXPECT_TRUE(control.titleColor(false)->isEqual(*css->colorOfDarkText()));
    EXPECT_TRUE(control.titleColor(true)->isEqual(*css->colorOfRedTint()));
    EXPECT_FALSE(control.shouldAnimateUserSelection);
    EXPECT_EQ(control.selectionStyle(), LayerSegmentedControl::SelectionStyle::Box);
    EXPECT_EQ(control.selectionIndicatorLocation(), LayerSegmentedControl::SelectionIndicatorLocation::None);
    EXPECT_EQ(control.selectionIndicatorHeight(), 0);
    EXPECT_EQ(control.selectionIndicatorBoxOpacity(), 0);
    EXPECT_FALSE(control.touchHighlightColor());
    EXPECT_TRUE(control.separatorColor()->isEqual(*css->colorOfSeperatorOnLightBackground()));
    EXPECT_EQ(control.separatorWidth(), css->lengthOf1px());
    EXPECT_EQ(control.separatorInsets(), UIEdgeInsetsMake(8, 0, 8, 0));
    EXPECT_EQ(control.segmentEdgeInset(), UIEdgeInsetsMake(0, 5, 0, 5));
    ASSERT_TRUE(control.topSeperatorLineLayer());
    ASSERT_TRUE(control.bottomSeperatorLineLayer());
    EXPECT_EQ(control.topSeperatorLineLayer()->backgroundColor(), CGColorMake(0, 0, 0, 0.1));
}

// Every constructor has to apply the look, including the one given null images and the one given a
// frame and no tabs.
TEST_F(ZUNTabControlTest, TitlesAndImagesGetTheSameLook) {
    expectTabControlLook(ZUNTabControl(std::vector<std::string>{"A", "B"}));
    expectTabControlLook(ZUNTabControl(std::vector<std::shared_ptr<UIImage>>{nullptr}, {nullptr}));
    expectTabControlLook(ZUNTabControl(CGRectMake(0, 0, 100, 40)));
}

TEST_F(ZUNTabControlTest, HairlinesAreOneDesignPixelHigh) {
    for (CGFloat screenWidth : {375.0, 320.0}) {
        SCOPED_TRACE(screenWidth);
        // The screen is set before the control is made, so that its lines are measured for this
        // width.
        PlatformDevice::setScreen(CGSizeMake(screenWidth, 568), 2);
        ZUNTabControl control(std::vector<std::string>{"A", "B", "C"});
        control.setFrame(CGRectMake(10, 20, 300, 40));
        control.layoutIfNeeded();
        // One design pixel is the screen's width divided by 720: 375 / 720 is about 0.521 and 320
        // / 720 about 0.444.
        const CGFloat h = screenWidth / 720;
        EXPECT_EQ(control.topSeperatorLineLayer()->frame(), CGRectMake(0, 0, 300, h));
        EXPECT_EQ(control.bottomSeperatorLineLayer()->frame(), CGRectMake(0, 40 - h, 300, h));
        EXPECT_NEAR(h, screenWidth == 375 ? 0.521 : 0.444, 1e-3);
        // Two separators between three tabs, 8 points short of either edge.
        ASSERT_EQ(control.separatorLayers().size(), 2u);
        EXPECT_EQ(control.separatorLayers()[0]->frame().origin.y, 8);
        // 40 points of height less the insets of 8 above and below leave 24.
        EXPECT_EQ(control.separatorLayers()[0]->frame().size.height, 24);
        // Hairlines lie above the tabs.
        EXPECT_EQ(control.layer()->sublayers().back(), control.bottomSeperatorLineLayer());
    }
}

TEST_F(ZUNTabControlTest, SelectedTabIsBoldRedWithoutVisibleBox) {
    auto control = makeShownControl({"热门", "最新"});
    auto first = std::dynamic_pointer_cast<CATextLayer>(control->segmentLayers().at(0));
    auto second = std::dynamic_pointer_cast<CATextLayer>(control->segmentLayers().at(1));
    // Tabs made from titles are drawn by text layers; for another kind of layer the casts would
    // give null and the checks below could not be made.
    ASSERT_TRUE(first && second);
    auto css = ZUNStyleSheet::currentStyleSheet();
    EXPECT_EQ(first->foregroundColor(), css->colorOfRedTint()->CGColor());
    EXPECT_EQ(first->fontName(), css->fontOfBoldH4()->fontName());
    EXPECT_EQ(second->foregroundColor(), css->colorOfDarkText()->CGColor());
    // The box layer does exist and is merely transparent, while a stripe is not made at all.
    ASSERT_TRUE(control->selectionBoxLayer());
    EXPECT_EQ(control->selectionBoxLayer()->opacity(), 0);
    EXPECT_FALSE(control->selectionStripeLayer());
}

TEST_F(ZUNTabControlTest, TapsReportNewTabsAndTheSelectedOneOnlyWithDuplicates) {
    auto control = makeShownControl({"A", "B", "C"});
    std::vector<long> blockCalls;
    int valueChanged = 0;
    control->indexChangeBlock = [&](long index) { blockCalls.push_back(index); };
    control->addTarget(
        nullptr, [&](const auto&) { ++valueChanged; }, UIControlEventValueChanged);

    // x 150 is the middle of the second tab, which runs from 100 to 200.
    ASSERT_TRUE(PlatformTouchSimulator::tap(control, CGPointMake(150, 20)));
    EXPECT_EQ(control->selectedSegmentIndex(), 1);
    EXPECT_FALSE(control->touchHighlightLayer());
    ASSERT_TRUE(PlatformTouchSimulator::tap(control, CGPointMake(150, 20)));
    // Two taps but one report: the second hit the tab already selected, and duplicates are off by
    // default.
    EXPECT_EQ(blockCalls, std::vector<long>{1});
    EXPECT_EQ(valueChanged, 1);

    control->shouldSendDuplicateEvents = true;
    ASSERT_TRUE(PlatformTouchSimulator::tap(control, CGPointMake(150, 20)));
    EXPECT_EQ(blockCalls, (std::vector<long>{1, 1}));
    EXPECT_EQ(valueChanged, 2);

    // Selecting from code is silent; the count of 2 comes from taps alone.
    control->setSelectedSegmentIndex(2);
    EXPECT_EQ(valueChanged, 2);
}

// Notes at each setup() whether the control already had a tint of its own, so a single vector
// shows both how often setup ran and when.
class RecordingSegmentedControl : public ZUNUISegmentedControl {
public:
    using ZUNUISegmentedControl::ZUNUISegmentedControl;
    std::vector<bool> tintSeenBySetup;

protected:
    // Calls made while the base constructor runs do not reach this override, as C++ sends them to
    // the base version, so construction adds no entry.
    void setup() override { tintSeenBySetup.push_back(hasOwnTintColor()); }
};

TEST_F(ZUNTabControlTest, SegmentedControlRunsSetupAfterTheNewTint) {
    RecordingSegmentedControl control(std::vector<std::string>{"A", "B"});
    control.setTintColor(UIColor::redColor());
    // A single true means that setTintColor ran setup() once, with the new tint already stored. In
    // the opposite order the entry would be false.
    EXPECT_EQ(control.tintSeenBySetup, std::vector<bool>{true});
    EXPECT_TRUE(control.tintColor()->isEqual(*UIColor::redColor()));
}

}  // namespace
