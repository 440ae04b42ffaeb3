#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Platform/CoreText/NSStringDrawing.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UIPageControl.h"
#include "Platform/UIKit/UIProgressView.h"
#include "Platform/UIKit/UISearchBar.h"
#include "Platform/UIKit/UISegmentedControl.h"
#include "Platform/UIKit/UISlider.h"
#include "Platform/UIKit/UISwitch.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"

namespace {

class SmallControlTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        window->makeKeyAndVisible();
    }
    template <typename C>
    std::shared_ptr<C> place(std::shared_ptr<C> control, CGRect frame) {
        control->setFrame(frame);
        window->addSubview(control);
        control->addTarget(
            nullptr, [this](auto&) { ++valueChanges; }, UIControlEventValueChanged);
        return control;
    }
    std::shared_ptr<UIWindow> window;
    int valueChanges = 0;
};

TEST_F(SmallControlTest, ProgressViewClampsItsProgress) {
    auto bar = std::make_shared<UIProgressView>(UIProgressViewStyleDefault);
    const std::pair<float, float> cases[] = {{0.25f, 0.25f}, {-1.f, 0.f}, {1.5f, 1.f}, {NAN, 0.f}};
    for (const auto& [set, read] : cases) {
        bar->setProgress(set);
        EXPECT_EQ(bar->progress(), read) << set;
    }
    EXPECT_EQ(bar->intrinsicContentSize().height, 2);
}

TEST_F(SmallControlTest, TapsChangeValuesAndSendValueChanged) {
    auto toggle = place(std::make_shared<UISwitch>(), CGRectMake(10, 10, 51, 31));
    PlatformTouchSimulator::tap(toggle);
    EXPECT_TRUE(toggle->isOn());
    toggle->setOn(false);  // from code: no event
    EXPECT_EQ(valueChanges, 1);

    auto segments = place(std::make_shared<UISegmentedControl>(std::vector<std::string>{"A", "B", "C"}),
                          CGRectMake(0, 100, 300, 30));
    PlatformTouchSimulator::tap(segments, CGPointMake(250, 15));
    EXPECT_EQ(segments->selectedSegmentIndex(), 2);
    segments->setEnabled(false, 0);
    PlatformTouchSimulator::tap(segments, CGPointMake(10, 15));
    EXPECT_EQ(segments->selectedSegmentIndex(), 2);
    EXPECT_EQ(valueChanges, 2);
    segments->removeSegmentAtIndex(0);
    EXPECT_EQ(segments->selectedSegmentIndex(), 1);

    auto pages = place(std::make_shared<UIPageControl>(), CGRectMake(0, 200, 100, 37));
    pages->setNumberOfPages(3);
    PlatformTouchSimulator::tap(pages, CGPointMake(90, 10));
    EXPECT_EQ(pages->currentPage(), 1);
    pages->setNumberOfPages(1);
    EXPECT_EQ(pages->currentPage(), 0);

    auto slider = place(std::make_shared<UISlider>(), CGRectMake(0, 300, 200, 31));
    slider->setMaximumValue(10);
    PlatformTouchSimulator touches(window);
    touches.down(CGPointMake(50, 315));
    touches.move(CGPointMake(150, 315));
    touches.up();
    EXPECT_FLOAT_EQ(slider->value(), 7.5f);
    EXPECT_EQ(valueChanges, 5);  // switch, segment, page, and two slider moves
}

TEST_F(SmallControlTest, SegmentedControlSizesSegmentsToTheWidestTitle) {
    UISegmentedControl segments(std::vector<std::string>{"A", "Longer title"});
    const CGFloat widest =
        std::ceil(sizeWithAttributes("Longer title", {{NSFontAttributeName, UIFont::systemFontOfSize(13)}}).width);
    EXPECT_EQ(segments.intrinsicContentSize(), CGSizeMake(2 * (widest + 20), 29));
    // Made with its items, it starts at that size.
    EXPECT_EQ(segments.frame(), CGRectMake(0, 0, 2 * (widest + 20), 29));
    segments.insertSegmentWithTitle("", 2);
    EXPECT_EQ(segments.intrinsicContentSize().width, 3 * (widest + 20));
    segments.removeAllSegments();
    EXPECT_EQ(segments.intrinsicContentSize(), CGSizeMake(0, 29));
}

TEST_F(SmallControlTest, SegmentsWithWidthsOfTheirOwn) {
    auto segments = place(std::make_shared<UISegmentedControl>(std::vector<std::string>{"A", "B", "C"}),
                          CGRectMake(0, 100, 189, 30));
    for (size_t i = 0; i < 3; ++i) segments->setWidth(63, i);
    EXPECT_EQ(segments->intrinsicContentSize(), CGSizeMake(189, 29));
    segments->setWidth(100, 0);
    EXPECT_EQ(segments->widthForSegmentAtIndex(0), 100);
    struct Case {
        CGFloat x;
        long segment;
    };
    for (const auto& c : std::vector<Case>{{10, 0}, {99, 0}, {101, 1}, {162, 1}, {165, 2}}) {
        SCOPED_TRACE(c.x);
        PlatformTouchSimulator::tap(segments, CGPointMake(c.x, 15));
        EXPECT_EQ(segments->selectedSegmentIndex(), c.segment);
    }
    auto image = std::make_shared<UIImage>(CGSizeMake(1, 1), 1);
    segments->setBackgroundImage(image, UIControlStateSelected);
    segments->setDividerImage(image, UIControlStateSelected, UIControlStateNormal);
    EXPECT_EQ(segments->backgroundImageForState(UIControlStateSelected), image);
    EXPECT_EQ(segments->backgroundImageForState(UIControlStateNormal), nullptr);
    EXPECT_EQ(segments->dividerImageForLeftSegmentState(UIControlStateSelected, UIControlStateNormal), image);
}

TEST_F(SmallControlTest, ActivityIndicatorHidesWhenStopped) {
    auto spinner = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::Gray);
    EXPECT_TRUE(spinner->isHidden());
    spinner->startAnimating();
    EXPECT_FALSE(spinner->isHidden());
    spinner->stopAnimating();
    EXPECT_TRUE(spinner->isHidden());
}

TEST_F(SmallControlTest, SearchBarPassesTypingToItsDelegate) {
    struct Delegate : UISearchBarDelegate {
        void searchBarTextDidChange(const std::shared_ptr<UISearchBar>&, const std::string& text) override {
            log.push_back("change " + text);
        }
        void searchBarSearchButtonClicked(const std::shared_ptr<UISearchBar>&) override { log.push_back("search"); }
        void searchBarCancelButtonClicked(const std::shared_ptr<UISearchBar>&) override { log.push_back("cancel"); }
        std::vector<std::string> log;
    };
    auto bar = std::make_shared<UISearchBar>(CGRectMake(0, 0, 375, 44));
    window->addSubview(bar);
    auto delegate = std::make_shared<Delegate>();
    bar->setDelegate(delegate);
    ASSERT_TRUE(bar->becomeFirstResponder());
    bar->searchField()->insertText("ab");
    bar->searchField()->insertText("\n");
    EXPECT_FALSE(bar->clickCancelButton());  // not shown
    bar->setShowsCancelButton(true);
    EXPECT_TRUE(bar->clickCancelButton());
    bar->setText("x");  // from code: nobody told
    EXPECT_EQ(delegate->log, (std::vector<std::string>{"change ab", "search", "cancel"}));
    EXPECT_EQ(bar->text(), "x");
}

TEST_F(SmallControlTest, TrackImagesShowInImageViewsSplitAtTheThumb) {
    auto slider = place(std::make_shared<UISlider>(), CGRectMake(0, 300, 200, 31));
    EXPECT_TRUE(slider->subviews().empty()) << "no track images, no track views";
    const auto filled = UIImage::imageWithRGBAData(2, 2, std::vector<uint8_t>(2 * 2 * 4, 200));
    const auto empty = UIImage::imageWithRGBAData(2, 2, std::vector<uint8_t>(2 * 2 * 4, 40));
    slider->setMaximumTrackImage(empty, UIControlStateNormal);
    slider->setMinimumTrackImage(filled, UIControlStateNormal);
    EXPECT_EQ(slider->minimumTrackImageForState(UIControlStateHighlighted), filled) << "the normal state's";
    ASSERT_EQ(slider->subviews().size(), 2u);
    auto minimum = std::dynamic_pointer_cast<UIImageView>(slider->subviews()[0]);
    auto maximum = std::dynamic_pointer_cast<UIImageView>(slider->subviews()[1]);
    ASSERT_TRUE(minimum && maximum);
    EXPECT_EQ(minimum->image(), filled);
    EXPECT_EQ(maximum->image(), empty);
    EXPECT_TRUE(minimum->clipsToBounds());
    struct Case {
        float value;
        CGFloat split;
    };
    for (const Case c : {Case{0, 0}, Case{0.25f, 50}, Case{1, 200}}) {
        slider->setValue(c.value);
        slider->layoutIfNeeded();
        EXPECT_EQ(minimum->frame(), CGRectMake(0, 14.5, c.split, 2)) << c.value;
        EXPECT_EQ(maximum->frame(), CGRectMake(c.split, 14.5, 200 - c.split, 2)) << c.value;
    }
}

}  // namespace
