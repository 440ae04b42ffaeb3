#include <gtest/gtest.h>

#include "General/StyleSheets/Areas/ZUNHomepageStyleSheet.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "Sections/Shared/VoiceIntroduction/Views/ZUNVoiceBubbleView.h"

namespace {

class ZUNVoiceBubbleViewTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        window->makeKeyAndVisible();
        const CGSize size = ZUNHomepageStyleSheet::currentStyleSheet()->sizeOfVoiceBubbleView();
        bubble = std::make_shared<ZUNVoiceBubbleView>(CGRectMake(20, 100, size.width, size.height));
        window->addSubview(bubble);
    }
    void layOut() {
        bubble->updateConstraintsIfNeeded();
        bubble->layoutIfNeeded();
    }
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<ZUNVoiceBubbleView> bubble;
};

TEST_F(ZUNVoiceBubbleViewTest, StartsEmptyWithTheButtonBeneathAndTheSpinnerOnTop) {
    EXPECT_TRUE(ZUNVoiceBubbleView::requiresConstraintBasedLayout());
    EXPECT_EQ(bubble->type(), 0);
    EXPECT_EQ(bubble->iconImageView()->image(), nullptr);
    EXPECT_FALSE(bubble->indicatorView()->isAnimating());
    EXPECT_FALSE(bubble->indicatorView()->isUserInteractionEnabled());
    ASSERT_EQ(bubble->subviews().size(), 4u);
    EXPECT_EQ(bubble->subviews().front(), bubble->backgoundButton());
    EXPECT_EQ(bubble->subviews().back(), bubble->indicatorView());
    ASSERT_NE(UIImage::imageNamed("bubble_left_white"), nullptr);
    EXPECT_EQ(bubble->backgoundButton()->backgroundImageForState(UIControlStateNormal),
              UIImage::imageNamed("bubble_left_white"));
    const auto sheet = ZUNHomepageStyleSheet::currentStyleSheet();
    EXPECT_EQ(bubble->tipsLabel()->font(), sheet->fontOfH4());
    EXPECT_EQ(bubble->tipsLabel()->textColor(), sheet->colorOfLighterText());
}

TEST_F(ZUNVoiceBubbleViewTest, EachTypeShowsItsIconOrTheSpinner) {
    struct Case {
        long from;
        long to;
        const char* image;  // what the icon shows afterwards
        bool loading;
    };
    const Case cases[] = {
        {0, 1, "ic_profile_record", false},     {0, 2, "ic_profile_arrow", false},
        {0, 3, "ic_message_play_white", false}, {0, 4, "ic_message_stop_white", false},
        {1, 5, "ic_profile_record", true},       // the icon keeps its image, hidden
        {5, 3, "ic_message_play_white", false},  // spinner stops, play icon shows
        {4, 0, "ic_message_stop_white", false},  // an unknown image keeps the last one
        {3, 9, "ic_message_play_white", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        bubble->setType(c.from);
        bubble->setType(c.to);
        EXPECT_EQ(bubble->type(), c.to);
        ASSERT_NE(UIImage::imageNamed(c.image), nullptr);
        EXPECT_EQ(bubble->iconImageView()->image(), UIImage::imageNamed(c.image));
        EXPECT_EQ(bubble->iconImageView()->isHidden(), c.loading);
        EXPECT_EQ(bubble->indicatorView()->isHidden(), !c.loading);
        EXPECT_EQ(bubble->indicatorView()->isAnimating(), c.loading);
        EXPECT_TRUE(bubble->needsUpdateConstraints());
        layOut();
    }
}

TEST_F(ZUNVoiceBubbleViewTest, TheSameTypeOrTextAgainChangesNothing) {
    bubble->setType(5);
    bubble->setTips("12\"");
    layOut();
    ASSERT_FALSE(bubble->needsUpdateConstraints());
    // The host stopping the spinner by hand must not be undone by a repeat.
    bubble->indicatorView()->stopAnimating();
    bubble->setType(5);
    EXPECT_FALSE(bubble->indicatorView()->isAnimating());
    bubble->setTips(std::string("12\""));
    EXPECT_FALSE(bubble->needsUpdateConstraints());

    bubble->setTips("13\"");
    EXPECT_EQ(bubble->tips(), "13\"");
    EXPECT_EQ(bubble->tipsLabel()->text(), std::optional<std::string>("13\""));
    EXPECT_TRUE(bubble->needsUpdateConstraints());
}

TEST_F(ZUNVoiceBubbleViewTest, TheArrowSitsOnTheRightAndTheOtherIconsOnTheLeft) {
    const auto sheet = ZUNHomepageStyleSheet::currentStyleSheet();
    const CGFloat width = bubble->bounds().size.width;
    const CGFloat kPixel = 0.5;  // layout lands on device pixels
    bubble->setTips("8\"");
    bubble->setType(2);
    layOut();
    EXPECT_NEAR(bubble->backgoundButton()->frame().size.width, width, kPixel);
    const CGRect arrow = bubble->iconImageView()->frame();
    EXPECT_NEAR(CGRectGetMaxX(arrow), width - sheet->voiceBubbleIconImageViewTrailing(), kPixel);
    EXPECT_NEAR(bubble->tipsLabel()->frame().origin.x, sheet->voicebubbleTipsLabelLeading(), kPixel);
    EXPECT_LT(bubble->tipsLabel()->frame().origin.x, arrow.origin.x);
    EXPECT_EQ(bubble->indicatorView()->frame(), arrow);

    bubble->setType(3);
    layOut();
    const CGRect play = bubble->iconImageView()->frame();
    EXPECT_NEAR(play.origin.x, sheet->voiceBubbleIconImageViewLeading(), kPixel);
    EXPECT_NEAR(CGRectGetMaxX(bubble->tipsLabel()->frame()), width - sheet->lengthOfVerticalSpacing2(), kPixel);
    EXPECT_GT(bubble->tipsLabel()->frame().origin.x, CGRectGetMaxX(play));
    EXPECT_NEAR(CGRectGetMidY(play), bubble->bounds().size.height / 2, kPixel);

    bubble->setType(2);
    layOut();
    EXPECT_EQ(bubble->iconImageView()->frame(), arrow);
}

TEST_F(ZUNVoiceBubbleViewTest, ATapReportsTheTypeShownAtThatMoment) {
    bubble->setType(3);
    layOut();
    // Without a callback a tap does nothing.
    EXPECT_TRUE(PlatformTouchSimulator::tap(bubble));

    std::vector<long> taps;
    bubble->setVoiceBubbleAction([&taps](long type) { taps.push_back(type); });
    EXPECT_TRUE(PlatformTouchSimulator::tap(bubble));
    bubble->setType(5);
    EXPECT_TRUE(PlatformTouchSimulator::tap(bubble));
    EXPECT_EQ(taps, (std::vector<long>{3, 5}));

    // The button does not keep the bubble alive.
    std::weak_ptr<ZUNVoiceBubbleView> weak = bubble;
    auto button = bubble->backgoundButton();
    bubble->removeFromSuperview();
    bubble.reset();
    EXPECT_TRUE(weak.expired());
    button->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(taps.size(), 2u);
}

TEST(ZUNVoiceBubbleViewTips, WholeSecondsCutTowardZeroAndTheMark) {
    const std::pair<double, const char*> cases[] = {
        {59.9, "59\""}, {12.9, "12\""}, {60.5, "60\""}, {1.0, "1\""}, {0.4, "0\""}, {0, "0\""},
    };
    for (const auto& [seconds, tips] : cases) {
        EXPECT_EQ(ZUNVoiceBubbleView::tipsWithSeconds(seconds), tips) << seconds;
    }
}

TEST(ZUNVoiceBubbleViewTips, AVoiceNeedsAURLAndALength) {
    EXPECT_TRUE(ZUNVoiceBubbleView::hasVoice(std::string("http://lantingmail.com/a.mp4"), 3));
    EXPECT_FALSE(ZUNVoiceBubbleView::hasVoice(std::nullopt, 3));
    EXPECT_FALSE(ZUNVoiceBubbleView::hasVoice(std::string(), 3));
    EXPECT_FALSE(ZUNVoiceBubbleView::hasVoice(std::string("http://lantingmail.com/a.mp4"), 0));
    EXPECT_FALSE(ZUNVoiceBubbleView::hasVoice(std::string("http://lantingmail.com/a.mp4"), -1));
}

}  // namespace
