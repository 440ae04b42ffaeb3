/*
 * Exercises avatar, count, icon and user header views by setting a property and reading back
 * frames, layers, images and text. Geometry is settled only by a layout pass, so the tests call
 * layoutIfNeeded before they compare frames, and they call setNeedsLayout first where a clean view
 * has to be laid out again. The tests that send touches, and the header tests that depend on
 * layout inside a window, attach their views to the fixture's window. Elsewhere a detached view or
 * a plain holder is enough. Two of the count tests go further: one reads the layout engine's
 * messages from stderr and one counts pixels in a rendered picture.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ControlsWindowTest.h"
#include "FrameExpectations.h"
#include "General/Base/FilePicker/NSURL+QWDSFilePicker.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/ZUNAvatarImageView.h"
#include "General/Controls/ZUNIconImageView.h"
#include "General/Controls/ZUNIconWithLabel.h"
#include "General/Controls/ZUNTouchableImageView.h"
#include "General/Controls/ZUNUserAvatarView.h"
#include "General/Controls/ZUNUserHeaderControl+PKArticle.h"
#include "General/Controls/ZUNUserHeaderControl.h"
#include "General/Controls/ZUNViewCountView.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "PictureInk.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "Support/ImageCache/UIImageView+WebCache.h"
#include "Support/Layout/ConstraintBuilder.h"
#include "Support/Model/JSONAdapter.h"

namespace {

// Adds nothing to its base, which supplies the window used below; the separate name groups these
// tests.
class ZUNAvatarAndHeaderTest : public ControlsWindowTest {};

TEST_F(ZUNAvatarAndHeaderTest, AvatarTagsGiveRingAndBadgeAndUnknownTagsRemoveThem) {
    auto avatar = std::make_shared<ZUNUserAvatarView>(CGRectMake(0, 0, 40, 40));
    EXPECT_FALSE(avatar->isUserInteractionEnabled());
    // A known tag sets the ring and the badge together: a 1-point border in (1, 113/255, 0) and
    // the small badge image.
    avatar->setUserTag(std::string("expert"));
    EXPECT_EQ(avatar->headerImageView()->layer()->borderWidth(), 1);
    EXPECT_EQ(avatar->headerImageView()->layer()->borderColor(), CGColorMake(1, 113 / 255.0, 0, 1));
    EXPECT_EQ(avatar->userTagImage(), UIImage::imageNamed("badge_master_small"));
    avatar->setUserTag(std::nullopt);
    EXPECT_EQ(avatar->headerImageView()->layer()->borderWidth(), 0);
    EXPECT_EQ(avatar->userTagImage(), nullptr);
    // A known tag goes in first, so the null badge afterwards shows that the unknown tag removed
    // it and not that none was ever set.
    avatar->setUserTag(std::string("editor"));
    avatar->setUserTag(std::string("astronaut"));
    EXPECT_EQ(avatar->userTagImage(), nullptr);

    // The colour setter also drives the border width: a colour gives 1 and null gives 0, so no
    // separate width call is needed.
    avatar->setUserHeaderBoarderColor(UIColor::redColor());
    EXPECT_EQ(avatar->headerImageView()->layer()->borderWidth(), 1);
    avatar->setUserHeaderBoarderColor(nullptr);
    EXPECT_EQ(avatar->headerImageView()->layer()->borderWidth(), 0);

    avatar->layoutIfNeeded();
    // The badge is centred on the avatar's circle at 45 degrees, lower right. With radius 20 that
    // is 20 + 20 * 0.7071 = 34.14 on both axes.
    const CGRect badge = avatar->tagImageView()->frame();
    EXPECT_NEAR(CGRectGetMidX(badge), 34.14, 0.01);
    EXPECT_NEAR(CGRectGetMidY(badge), 34.14, 0.01);
    EXPECT_DOUBLE_EQ(avatar->headerImageView()->layer()->cornerRadius(), 20);
    avatar->setHighlighted(true);
    EXPECT_TRUE(avatar->highlighted());
    EXPECT_FALSE(avatar->highlightedView()->isHidden());

    avatar->setAvatar(std::nullopt);
    EXPECT_EQ(avatar->headerImageView()->image(), UIImage::imageNamed("default_avatar"));
}

// The picture is asked of the image service at the largest avatar size and
// cut round there, behind the default avatar.
TEST_F(ZUNAvatarAndHeaderTest, AvatarLoadsTheRoundPictureAtTheLargestAvatarSize) {
    // The view is only 20 points wide, so a request built from its own frame would not match the
    // URL expected below, which uses the style sheet's maximum side.
    auto avatar = std::make_shared<ZUNUserAvatarView>(CGRectMake(0, 0, 20, 20));
    const auto picture = NSURL::URLWithString("https://img.example.com/u/7.png");
    ASSERT_TRUE(picture);
    avatar->setAvatar(picture);
    // The default picture is in place as soon as setAvatar returns, before any download has ended.
    EXPECT_EQ(avatar->headerImageView()->image(), UIImage::imageNamed("default_avatar"));
    const auto asked = imageURL(*avatar->headerImageView());
    ASSERT_TRUE(asked);
    const CGFloat side = ZUNStyleSheet::currentStyleSheet()->userHeaderImageViewMaximumSize();
    // The expected text is built in the same order as the request: the resize rule is applied to
    // the original address, then the suffix is appended.
    EXPECT_EQ(asked->absoluteString(), resizeImageURLWithSize(picture->absoluteString(), CGSizeMake(side, side),
                                                              UIViewContentModeScaleAspectFill, false, 0.95f) +
                                           "/c/p50");
    // setAvatar started a real load, so it is cancelled here to keep it from running on after the
    // test.
    cancelCurrentImageLoad(*avatar->headerImageView());
}

TEST_F(ZUNAvatarAndHeaderTest, ViewCountHidesAtZeroAndFollowsStyleOrColour) {
    const auto sheet = ZUNStyleSheet::currentStyleSheet();
    auto count = std::make_shared<ZUNViewCountView>(CGRectMake(0, 0, 80, 20));
    EXPECT_TRUE(count->isHidden());
    count->setViewCount(1);
    EXPECT_FALSE(count->isHidden());
    EXPECT_EQ(count->countLabel()->text(), "1");
    // With automatic hiding switched off, going back to 0 leaves the view visible; with it on, a
    // zero count is hidden, as the first check shows.
    count->setAutomaticallyHideWhenNoView(false);
    count->setViewCount(0);
    EXPECT_FALSE(count->isHidden());
    count->setStyle(1);
    EXPECT_TRUE(count->countLabel()->textColor()->isEqual(*sheet->colorOfDarkText()));
    EXPECT_TRUE(count->iconImageView()->tintColor()->isEqual(*sheet->colorOfDarkText()));
    // An explicit colour wins over the one taken from the style, for the label and the icon alike.
    count->setColor(UIColor::redColor());
    EXPECT_TRUE(count->countLabel()->textColor()->isEqual(*UIColor::redColor()));
    EXPECT_TRUE(count->iconImageView()->tintColor()->isEqual(*UIColor::redColor()));
}

// The count's line gives the view its height, the eye centred on it; a line
// of a container that holds the view at another height conflicts with
// nothing.
TEST_F(ZUNAvatarAndHeaderTest, ViewCountIsAsTallAsItsTextWithTheEyeCentred) {
    const auto sheet = ZUNStyleSheet::currentStyleSheet();
    auto holder = std::make_shared<UIView>(CGRectMake(0, 0, 200, 100));
    auto count = std::make_shared<ZUNViewCountView>();
    holder->addSubview(count);
    ConstraintBuilder::make(count, [&](ConstraintMaker& make) { make.leading().top().equalTo(holder); });
    count->setViewCount(12345);
    // Capture starts before the first layout and ends at the last check, so a constraint conflict
    // reported in any pass between them is caught.
    testing::internal::CaptureStderr();
    holder->layoutIfNeeded();
    const CGFloat line = count->countLabel()->intrinsicContentSize().height;
    const CGSize eye = sheet->viewCountViewSize();
    // The checks below need this: if the line were not taller than the eye, the view's height
    // could not be told to come from the text.
    ASSERT_GT(line, eye.height) << "the font's line is taller than the eye";
    EXPECT_EQ(count->countLabel()->frame().size.height, line);
    EXPECT_EQ(count->frame().size.height, line);
    // The eye sits at the leading edge, with the spare height split above and below it. A line of
    // 18 and an eye of 10 would put it at y = 4. The half point allows for rounding to pixels.
    EXPECT_TRUE(
        RectsNear(count->iconImageView()->frame(), CGRectMake(0, (line - eye.height) / 2, eye.width, eye.height), 0.5));

    // The fixed height takes over from the text's own height, and the eye follows to the new
    // middle, 30 / 2 = 15.
    ConstraintBuilder::make(count, [](ConstraintMaker& make) { make.height().equalTo(30); });
    holder->layoutIfNeeded();
    EXPECT_EQ(count->frame().size.height, 30);
    EXPECT_NEAR(CGRectGetMidY(count->iconImageView()->frame()), 15, 0.5);
    // Lined up in a container not laid out yet (still at its zero frame), as
    // an article's detail line is while its views are made.
    auto detailLine = std::make_shared<UIView>(CGRectZero);
    holder->addSubview(detailLine);
    auto lined = std::make_shared<ZUNViewCountView>();
    detailLine->addSubview(lined);
    ConstraintBuilder::make(lined, [&](ConstraintMaker& make) {
        make.leading().centerY().equalTo(detailLine);
        make.top().greaterThanOrEqualTo(detailLine);
    });
    // This pass runs while the container still has zero height, where being centred and staying
    // below the top leave the count no room. It is the case that could report a conflict, so it
    // must come before the real frame is set.
    holder->layoutIfNeeded();
    detailLine->setFrame(CGRectMake(0, 50, 200, 30));
    holder->layoutIfNeeded();
    EXPECT_EQ(lined->iconImageView()->frame().size, eye) << "the eye keeps its size";
    // Reading the captured text also ends the capture. The search is for the words the layout
    // engine prints when constraints cannot all hold.
    EXPECT_EQ(testing::internal::GetCapturedStderr().find("Unable to simultaneously"), std::string::npos);
}

// The eye is drawn in the count's colour (the picture is white: a template),
// so the dark style's eye shows on a white page.
TEST_F(ZUNAvatarAndHeaderTest, ViewCountDrawsItsEyeInTheCountsColour) {
    const auto sheet = ZUNStyleSheet::currentStyleSheet();
    auto holder = std::make_shared<UIView>(CGRectMake(0, 0, 120, 30));
    auto count = std::make_shared<ZUNViewCountView>();
    holder->addSubview(count);
    ConstraintBuilder::make(count, [&](ConstraintMaker& make) { make.leading().top().equalTo(holder); });
    count->setViewCount(12);
    count->setColor(UIColor::redColor());
    holder->layoutIfNeeded();
    const CGRect eye = count->iconImageView()->frame();
    const auto picture = PictureInk::ofView(holder);
    ASSERT_TRUE(picture.valid());
    // The eye fills only part of its frame, so the test asks for more than an eighth of the
    // pixels: in a frame of 160 pixels, at least 21 must be near red.
    EXPECT_GT(picture.countIn(eye, PictureInk::near(*UIColor::redColor(), 40)), picture.pixelsIn(eye) / 8)
        << "red ink inside the eye's frame";
    EXPECT_EQ(picture.countIn(eye, PictureInk::near(*UIColor::blackColor(), 40)), 0u);

    // Null drops the explicit red so that the style's colour can tint the eye again.
    count->setColor(nullptr);
    count->setStyle(1);
    const auto dark = PictureInk::ofView(holder);
    EXPECT_GT(dark.countIn(eye, PictureInk::ink), dark.pixelsIn(eye) / 8) << "the dark style's eye shows on white";
}

TEST_F(ZUNAvatarAndHeaderTest, AvatarImageAppliesOnlyPositiveBorderWidths) {
    auto view = std::make_shared<ZUNAvatarImageView>(CGRectMake(0, 0, 50, 50));
    view->setBorderWidth(2);
    view->setBorderColor(UIColor::whiteColor());
    view->layoutIfNeeded();
    // A second forced pass checks that laying out again leaves the border and the radius, 50 / 2 =
    // 25, as they were.
    view->setNeedsLayout();
    view->layoutIfNeeded();
    EXPECT_EQ(view->layer()->borderWidth(), 2);
    EXPECT_DOUBLE_EQ(view->layer()->cornerRadius(), 25);
    // A width of 0 is ignored and the layer keeps 2, so this setter cannot be used to take a
    // border away.
    view->setBorderWidth(0);
    view->setNeedsLayout();
    view->layoutIfNeeded();
    EXPECT_EQ(view->layer()->borderWidth(), 2);
}

TEST_F(ZUNAvatarAndHeaderTest, IconViewStaysRoundWhenResizedAndCopiesItsLook) {
    auto icon = std::make_shared<ZUNIconImageView>(CGRectMake(0, 0, 40, 40));
    icon->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(icon->layer()->cornerRadius(), 20);
    // The radius is worked out again for each new size, from 40 / 2 = 20 to 60 / 2 = 30. The
    // picture is inset by 3 on every side, which leaves 60 - 6 = 54.
    icon->setFrame(CGRectMake(0, 0, 60, 60));
    icon->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(icon->layer()->cornerRadius(), 30);
    EXPECT_EQ(icon->contentImageView()->frame(), CGRectMake(3, 3, 54, 54));
    // Style 1 swaps the half-width radius for the style sheet's fixed one at once, with no layout
    // pass in between.
    icon->setIconStyle(1);
    EXPECT_DOUBLE_EQ(icon->layer()->cornerRadius(), ZUNStyleSheet::currentStyleSheet()->defaultIconCornerRadius());
    auto image = std::make_shared<UIImage>(CGSizeMake(2, 2), 1);
    // The flag has to be set before the image, because the animation is added to the layer while
    // the image changes.
    icon->setShouldTransitionAnimation(true);
    icon->setImage(image);
    EXPECT_EQ(icon->currentImage(), image);
    EXPECT_FALSE(icon->layer()->animationKeys().empty());
    // The copy holds the same image object but has its own content view, so the two icons can sit
    // in different places.
    auto copied = icon->copy();
    EXPECT_EQ(copied->iconStyle(), 1);
    EXPECT_EQ(copied->currentImage(), image);
    EXPECT_NE(copied->contentImageView(), icon->contentImageView());
}

TEST_F(ZUNAvatarAndHeaderTest, TouchableImageDarkensOnlyWhileTouched) {
    auto image = std::make_shared<ZUNTouchableImageView>(CGRectMake(10, 10, 50, 50));
    // Image views ignore touches by default, so without this the touch would never reach the view.
    image->setUserInteractionEnabled(true);
    window->addSubview(image);
    PlatformTouchSimulator touch;
    // The point (30, 30) lies inside the frame, which spans 10 to 60 on both axes.
    touch.down(CGPointMake(30, 30));
    ASSERT_NE(image->maskLayer(), nullptr);
    // The last sublayer is drawn on top, so the mask has to be last to darken the picture.
    EXPECT_EQ(image->layer()->sublayers().back(), image->maskLayer());
    touch.up();
    EXPECT_EQ(image->maskLayer(), nullptr);
}

TEST_F(ZUNAvatarAndHeaderTest, IconWithLabelKeepsTheGap) {
    auto view = std::make_shared<ZUNIconWithLabel>(CGRectMake(0, 0, 200, 30));
    view->setIcon(std::make_shared<UIImage>(CGSizeMake(12, 12), 1));
    view->setGap(6);
    view->descLabel()->setText(std::string("Kai"));
    view->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(view->iconImageView()->frame().origin.x, 0);
    // The label starts one gap after the icon and runs to the view's right edge. An icon frame 12
    // wide would give a label from 18 to 200.
    EXPECT_DOUBLE_EQ(view->descLabel()->frame().origin.x, CGRectGetMaxX(view->iconImageView()->frame()) + 6);
    EXPECT_DOUBLE_EQ(CGRectGetMaxX(view->descLabel()->frame()), 200);
}

class ZUNUserHeaderTest : public ZUNAvatarAndHeaderTest {};

TEST_F(ZUNUserHeaderTest, TimeHidesForNoTimeAndDecoratorsAreAddedOnce) {
    auto header = std::make_shared<ZUNUserHeaderControl>(CGRectMake(0, 0, 375, 60));
    EXPECT_TRUE(header->authenticated());
    EXPECT_TRUE(header->publishDateLabel()->isHidden());
    // While there is no time to show, the label holds a single space and not an empty string.
    EXPECT_EQ(header->publishDateLabel()->text(), " ");
    // Thirty seconds ago falls in the range shown as "just now"; a negative time, tried next,
    // counts as no time and hides the label.
    header->setDate(NSDate::date().timeIntervalSince1970() - 30);
    EXPECT_FALSE(header->publishDateLabel()->isHidden());
    EXPECT_EQ(header->publishDateLabel()->text(), "刚刚");
    header->setDate(-5);
    EXPECT_TRUE(header->publishDateLabel()->isHidden());

    auto decorator = std::make_shared<UIView>(CGRectMake(0, 0, 12, 12));
    header->addDecoratorView(decorator);
    header->addDecoratorView(decorator);
    // The header's own authentication badge is one of the two; the decorator added twice counts
    // once.
    EXPECT_EQ(header->decoratorViews().size(), 2u);
    window->addSubview(header);
    window->layoutIfNeeded();
    // The layout above clears the flag and the header is already authenticated, so setting the
    // same value again must not ask for another layout.
    header->setAuthenticated(true);
    EXPECT_FALSE(header->layer()->needsLayout());
}

TEST_F(ZUNUserHeaderTest, DebateSideBadgeIsOneDecoratorWhoseImageFollowsTheLastSide) {
    auto header = std::make_shared<ZUNUserHeaderControl>(CGRectMake(0, 0, 375, 60));
    // The header starts with a decorator of its own, so the later check is made against this count
    // and not against 1.
    const size_t before = header->decoratorViews().size();
    setupUIForPKArticleForRed(*header, true);
    auto badge = std::dynamic_pointer_cast<UIImageView>(header->viewWithTag(kZUNUserHeaderControlPKSideBadgeTag));
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->image(), UIImage::imageNamed("ic_pk_red"));
    // The second call finds the badge by its tag and changes only the image, so switching sides
    // does not pile up badges.
    setupUIForPKArticleForRed(*header, false);
    EXPECT_EQ(header->decoratorViews().size(), before + 1);
    EXPECT_EQ(header->decoratorViews().back(), badge);
    EXPECT_EQ(header->viewWithTag(kZUNUserHeaderControlPKSideBadgeTag), badge);
    EXPECT_EQ(badge->image(), UIImage::imageNamed("ic_pk_blue"));
}

TEST_F(ZUNUserHeaderTest, LongNicknamesAreCutSoDecoratorsEndInsideAndHiddenOnesTakeNoRoom) {
    auto header = std::make_shared<ZUNUserHeaderControl>(CGRectMake(0, 0, 200, 60));
    window->addSubview(header);
    // Eighty wide letters cannot fit in 200 points, so the name has to give way for the decorator
    // to end inside the header.
    header->setNickname(std::string(80, 'W'));
    auto decorator = std::make_shared<UIImageView>(std::make_shared<UIImage>(CGSizeMake(16, 16), 1));
    header->addDecoratorView(decorator);
    window->layoutIfNeeded();
    EXPECT_LE(CGRectGetMaxX(decorator->frame()), 200 + 1e-9);
    // Measured while the authentication badge still shows; hiding it must make the natural width
    // smaller.
    const CGFloat withBadge = header->intrinsicContentSize().width;
    header->setAuthenticated(false);
    EXPECT_LT(header->intrinsicContentSize().width, withBadge);
    EXPECT_EQ(header->visibleDecoratorViews().size(), 1u);
}

TEST_F(ZUNUserHeaderTest, BadgeTakesTapsWithinA44PointSquareAndRecordsFillTheHeader) {
    auto header = std::make_shared<ZUNUserHeaderControl>(CGRectMake(0, 100, 375, 60));
    window->addSubview(header);
    header->setNickname(std::string("Rin"));
    window->layoutIfNeeded();
    int badgeTaps = 0, headerTaps = 0;
    header->setAuthenticatedButtonTouchedBlock([&] { ++badgeTaps; });
    header->addTarget(
        nullptr, [&](const auto&) { ++headerTaps; }, UIControlEventTouchUpInside);
    const CGRect badge = header->authenticatedButton()->frame();
    // A 44-point square reaches 22 points from the badge's centre, so a tap 20 points to the right
    // still belongs to the badge.
    PlatformTouchSimulator::tap(header, CGPointMake(CGRectGetMidX(badge) + 20, CGRectGetMidY(badge)));
    EXPECT_EQ(badgeTaps, 1);
    // This point is far from the badge, so the header's own action fires and the badge's count
    // stays at 1.
    PlatformTouchSimulator::tap(header, CGPointMake(5, 5));
    EXPECT_EQ(headerTaps, 1);
    EXPECT_EQ(badgeTaps, 1);

    // The rejected certificate status is what turns authentication off below; the tag is passed on
    // to the header unchanged.
    auto model = JSONAdapter::modelOfClass<ZUNUserInfoModel>(
        Json{{"nickname", "Kai"}, {"tag", "editor"}, {"status_cert", "reject"}});
    ASSERT_NE(model, nullptr);
    header->setupUIForUserInfoModel(*model);
    EXPECT_EQ(header->nameLabel()->text(), "Kai");
    EXPECT_FALSE(header->authenticated());
    EXPECT_EQ(header->userTag(), "editor");
    // The header hands its highlight on to the avatar, so both react to one touch.
    header->setHighlighted(true);
    EXPECT_TRUE(header->avatarView()->highlighted());
}

}  // namespace
