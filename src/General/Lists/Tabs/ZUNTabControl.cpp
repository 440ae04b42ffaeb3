/*
 * Styles a segmented control as a flat tab bar and draws a hairline along its top and bottom
 * edges. Each constructor hands its arguments to the base class and then runs one shared set-up,
 * which reads the current style sheet and creates the two hairline layers. Every layout pass sizes
 * those layers and puts them back at the end of the sublayer list if something else has taken that
 * place.
 */
#include "General/Lists/Tabs/ZUNTabControl.h"

#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIScreen.h"

ZUNTabControl::ZUNTabControl() : LayerSegmentedControl() {
    customInit();
}

ZUNTabControl::ZUNTabControl(CGRect frame) : LayerSegmentedControl(frame) {
    customInit();
}

ZUNTabControl::ZUNTabControl(std::vector<std::string> sectionTitles) : LayerSegmentedControl(std::move(sectionTitles)) {
    customInit();
}

ZUNTabControl::ZUNTabControl(std::vector<std::shared_ptr<UIImage>> sectionImages,
                             std::vector<std::shared_ptr<UIImage>> sectionSelectedImages)
    : LayerSegmentedControl(std::move(sectionImages), std::move(sectionSelectedImages)) {
    customInit();
}

ZUNTabControl::~ZUNTabControl() = default;

void ZUNTabControl::customInit() {
    // Every constructor runs this.
    ZUN_ASSERT_MAIN_THREAD();
    css_ = ZUNStyleSheet::currentStyleSheet();
    setSelectedSegmentIndex(0, false);
    setBackgroundColor(css_->colorOfSecondLevelNavigationBackground());
    setTitleTextAttributes(
        {{NSFontAttributeName, css_->fontOfH4()}, {NSForegroundColorAttributeName, css_->colorOfDarkText()}});
    setSelectedTitleTextAttributes(
        {{NSFontAttributeName, css_->fontOfBoldH4()}, {NSForegroundColorAttributeName, css_->colorOfRedTint()}});
    shouldAnimateUserSelection = false;
    setSelectionStyle(SelectionStyle::Box);
    setSelectionIndicatorLocation(SelectionIndicatorLocation::None);
    setSelectionIndicatorBoxOpacity(0);
    setSelectionIndicatorColor(css_->colorOfSelectedSecondLevelNavigationBackground());
    setTouchHighlightColor(nullptr);
    setSeparatorColor(css_->colorOfSeperatorOnLightBackground());
    setSeparatorWidth(css_->lengthOf1px());
    setSeparatorInsets(UIEdgeInsetsMake(8, 0, 8, 0));
    // layoutSubviews() uses both hairline layers without a null check, so they must exist before
    // the first layout pass.
    setupSeperatorLines();
}

void ZUNTabControl::setupSeperatorLines() {
    // Top before bottom: layoutSubviews() tests for this order at the end of the sublayer list.
    topSeperatorLineLayer_ = createAndAddLayer();
    bottomSeperatorLineLayer_ = createAndAddLayer();
}

std::shared_ptr<CALayer> ZUNTabControl::createAndAddLayer() {
    auto line = CALayer::layer();
    line->setBackgroundColor(UIColor::colorWithWhite(0, 0.1)->CGColor());
    layer()->addSublayer(line);
    return line;
}

void ZUNTabControl::layoutSubviews() {
    // The base pass goes first, since the order check below must see the sublayers it leaves
    // behind.
    LayerSegmentedControl::layoutSubviews();
    // On a screen 360 points wide this is 360 / 720 = 0.5 points.
    const CGFloat onePoint = UIScreen::mainScreen()->bounds().size.width / 720;
    const CGRect f = frame();
    topSeperatorLineLayer_->setFrame(CGRectMake(0, 0, f.size.width, onePoint));
    bottomSeperatorLineLayer_->setFrame(CGRectMake(0, f.size.height - onePoint, f.size.width, onePoint));
    // The segments' layers may have been rebuilt: keep the hairlines on top
    // (re-adding only when needed, since it asks for another layout pass).
    const auto& sublayers = layer()->sublayers();
    const size_t count = sublayers.size();
    // The count test comes first because count is unsigned: with 0 or 1 sublayers, count - 2 would
    // wrap round to a huge index.
    if (count < 2 || sublayers[count - 2] != topSeperatorLineLayer_ ||
        sublayers[count - 1] != bottomSeperatorLineLayer_) {
        layer()->addSublayer(topSeperatorLineLayer_);
        layer()->addSublayer(bottomSeperatorLineLayer_);
    }
}
