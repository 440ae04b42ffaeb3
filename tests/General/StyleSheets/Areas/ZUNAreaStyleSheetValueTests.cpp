/*
 * Checks the numbers, colours, fonts and small collections of the area sheets against fixed
 * expectations. A table pairs a getter expression with one expected number per screen profile; the
 * first test sets each screen in turn, builds a fresh set of sheets and evaluates every row on it.
 * The other two tests go through the shared sheets, one at 375 × 667 for colours, fonts and
 * insets, the other at 320 × 480 for values that take a special form there. Sheets read the screen
 * when they are made, so each test sets the screen before it creates or requests one.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>

#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "PlatformTest.h"
#include "ZUNAreaStyleSheetList.h"

namespace {

// One sheet of each area class, made directly, so each computes its values
// from the screen of the moment and shares nothing.
struct AreaSheetSet {
// Token pasting builds the member name: ZUNDiamondStyleSheet becomes theZUNDiamondStyleSheet, the
// same spelling that ZUN_VALUE uses to reach it.
#define ZUN_AREA_SHEET_MEMBER(Sheet, Parent, VALUES) Sheet the##Sheet;
    // Constructing the struct makes all the sheets in list order, so the screen has to be set
    // before an AreaSheetSet exists. A sheet added to the list gets its member here without
    // further edits.
    ZUN_AREA_STYLE_SHEETS(ZUN_AREA_SHEET_MEMBER)
#undef ZUN_AREA_SHEET_MEMBER
};

// Width and height are in points and scale is pixels per point. The two 320-point profiles differ
// only in height, which brings out values that depend on it, and the last profile is the only one
// with scale 3.
struct AreaScreenProfile {
    CGFloat width, height, scale;
};
// 320 × 480, 320 × 568, 375 × 667 and 414 × 736 points.
constexpr std::array<AreaScreenProfile, 4> kProfiles{{{320, 480, 2}, {320, 568, 2}, {375, 667, 2}, {414, 736, 3}}};

// One checked number: a label for failure messages, a function that reads the number from a set,
// and its expected results. The function takes the set as an argument, so one table serves the
// sets of all profiles.
struct ValueRow {
    const char* name;
    std::function<CGFloat(const AreaSheetSet&)> value;
    std::array<CGFloat, 4> expected;  // one per profile, in the order above
};

// Yields the first two initialisers of a ValueRow, and the row itself adds the expected numbers.
// For ZUNDiamondStyleSheet and heightOfSlider() the label reads
// "ZUNDiamondStyleSheet.heightOfSlider()". The expression is pasted behind the member, so it may
// continue with .width, .at(1) or ->pointSize(). The conversion to CGFloat lets getters of
// different number types share one function signature.
#define ZUN_VALUE(Sheet, expression) \
#Sheet "." #expression, [](const AreaSheetSet& sheets) { return CGFloat(sheets.the##Sheet.expression); }

const ValueRow kValueRows[] = {
    {ZUN_VALUE(ZUNCommentListStyleSheet, commentHeaderLeftMargin()), {11, 11, 13, 14}},
    {ZUN_VALUE(ZUNCommentListStyleSheet, commentImagesSize().width), {71, 71, 83, 92}},
    {ZUN_VALUE(ZUNCommentListStyleSheet, parentCommentIndicatorWidth()), {24, 24, 28, 31}},
    {ZUN_VALUE(ZUNCommentListStyleSheet, inputCommentPickedImageRightMargin()), {4, 9, 10, 12}},
    {ZUN_VALUE(ZUNCommentListStyleSheet, inputCommentPickedImageViewBottomMargin()), {4, 7, 8, 9}},
    {ZUN_VALUE(ZUNCommentListStyleSheet, inputCommentTextFieldMaximumHeight()), {35, 76, 76, 76}},
    {ZUN_VALUE(ZUNCommentListStyleSheet, gameForumPostCommentAcceptButtonSize().height), {25, 25, 29, 32}},
    {ZUN_VALUE(ZUNDiamondStyleSheet, yToMiddleViewTop()), {18, 36, 42, 46}},
    {ZUN_VALUE(ZUNDiamondStyleSheet, sliderToTop()), {16, 32, 38, 41}},
    {ZUN_VALUE(ZUNDiamondStyleSheet, heightOfSlider()), {44, 44, 44, 44}},
    {ZUN_VALUE(ZUNDiamondStyleSheet, widthOfSlider()), {270, 270, 317, 350}},
    {ZUN_VALUE(ZUNDiamondStyleSheet, heightLoadingView()), {180, 180, 211, 233}},
    {ZUN_VALUE(ZUNDiamondStyleSheet, widthOfDigitLabelView()), {67, 67, 78, 86}},
    {ZUN_VALUE(ZUNDiscoveryStyleSheet, seeMoreViewHeight()), {43, 43, 50, 55}},
    {ZUN_VALUE(ZUNDiscoveryStyleSheet, itemIconImageViewSize().width), {44, 44, 52, 57}},  // 57.4999… at 414
    {ZUN_VALUE(ZUNDiscoveryStyleSheet, activityEntrySize().height), {152, 152, 179, 196}},
    {ZUN_VALUE(ZUNDiscoveryStyleSheet, sectionTitleViewForegroundEdgeSize().width), {11, 11, 13, 14}},
    {ZUN_VALUE(ZUNDiscoveryStyleSheet, bannerImageViewWidthHeightRatio()),
     {2.4296295642852783, 2.4296295642852783, 2.4296295642852783, 2.4296295642852783}},
    {ZUN_VALUE(ZUNDisplayWallStyleSheet, imageHeight()),
     {306.0 / 688 * 395, 306.0 / 688 * 395, 361.0 / 688 * 395, 400.0 / 688 * 395}},
    {ZUN_VALUE(ZUNDisplayWallStyleSheet, descriptionLabelFont()->pointSize()),
     {112.0 / 9, 112.0 / 9, 112.0 / 9, 112.0 / 9}},
    {ZUN_VALUE(ZUNExpertHelpStyleSheet, helpEntryHeight()), {204, 204, 239, 264}},
    {ZUN_VALUE(ZUNExpertHelpStyleSheet, questionUploadTextViewHeight()), {320, 320, 320, 320}},
    {ZUN_VALUE(ZUNFriendStyleSheet, friendListAvatarSize()), {36, 36, 42, 46}},
    {ZUN_VALUE(ZUNFriendStyleSheet, findFriendCardSize().width), {288, 292, 342, 377}},
    {ZUN_VALUE(ZUNFriendStyleSheet, findFriendCardSize().height), {300, 381, 447, 493}},
    {ZUN_VALUE(ZUNFriendStyleSheet, findFriendEntryIntrinsicHeight()), {258, 258, 303, 333}},
    {ZUN_VALUE(ZUNFriendStyleSheet, findFriendRedHeartScale()), {138.0 / 28, 138.0 / 28, 5.75, 178.0 / 28}},
    {ZUN_VALUE(ZUNFriendStyleSheet, tagToNickNameLabel()), {6, 0, 0, 0}},
    {ZUN_VALUE(ZUNFriendStyleSheet, avatarBackgroundViewToTop()),
     {8, 320 * 23 / 720.0, 375 * 23 / 720.0, 414 * 23 / 720.0}},
    {ZUN_VALUE(ZUNFriendStyleSheet, centerOffset().y), {-34, -34, -39.5, -43.5}},
    {ZUN_VALUE(ZUNGameForumStyleSheet, postTitleTextViewHeight()), {51, 62, 73, 81}},
    {ZUN_VALUE(ZUNGameForumStyleSheet, postPickedImageRightMargin()), {6.75, 6.75, 6.5, 8.25}},
    {ZUN_VALUE(ZUNGameForumStyleSheet, gameForumBannerHeight()), {114, 114, 133, 147}},
    {ZUN_VALUE(ZUNGameForumStyleSheet, gameForumListIconSize().width), {520.0 / 9, 520.0 / 9, 520.0 / 9, 520.0 / 9}},
    {ZUN_VALUE(ZUNGameListStyleSheet, topViewHeight()), {158, 158, 185, 204}},
    {ZUN_VALUE(ZUNGameListStyleSheet, type2ItemLeftMargin()), {50, 50, 59, 64}},
    {ZUN_VALUE(ZUNGameListStyleSheet, type3ItemLeftMargin()), {15, 15, 18, 18}},
    {ZUN_VALUE(ZUNGameListStyleSheet, essenceMinHeight()), {160, 160, 187.5, 207}},
    {ZUN_VALUE(ZUNGameListStyleSheet, selectionIconCornerRadius()), {6, 6, 7, 8}},
    {ZUN_VALUE(ZUNGameListStyleSheet, likedGameIconSize()),
     {320 * 80 / 720.0, 320 * 80 / 720.0, 320 * 80 / 720.0, 320 * 80 / 720.0}},
    {ZUN_VALUE(ZUNGameSimulatorStyleSheet, descInputFieldHeight()), {100, 100, 100, 100}},
    {ZUN_VALUE(ZUNHomepageStyleSheet, heightOfBottomView()),
     {320 * 112 / 720.0, 320 * 112 / 720.0, 375 * 112 / 720.0, 64.4}},
    {ZUN_VALUE(ZUNHomepageStyleSheet, heightForRowOfMySpace()), {448.0 / 9, 448.0 / 9, 448.0 / 9, 448.0 / 9}},
    {ZUN_VALUE(ZUNHomepageStyleSheet, maximumHeightOfOtherHeaderView()), {277, 277, 325, 359}},
    {ZUN_VALUE(ZUNHomepageStyleSheet, addImageButtonY()), {410, 498, 597, 666}},
    {ZUN_VALUE(ZUNKDLWLineupStyleSheet, bigLikeButtonWidthHeight()), {60, 60, 60, 60}},
    {ZUN_VALUE(ZUNKDLWStyleSheet, heroCollectionViewCellSize()), {79, 79, 93, 102}},
    {ZUN_VALUE(ZUNKDLWStyleSheet, pickHeroCompleteButtonSize().width), {53, 53, 63, 69}},
    {ZUN_VALUE(ZUNKDLWStyleSheet, heroClosableCellButtonMargin()), {2, 2, 3, 3}},
    {ZUN_VALUE(ZUNKDLWHeroFormStyleSheet, heroFormViewCellSize()), {89, 89, 104, 115}},
    {ZUN_VALUE(ZUNKDLWSkillStyleSheet, skillViewTitleLabelSize().width), {31, 31, 36, 40}},
    {ZUN_VALUE(ZUNMyMessageStyleSheet, upArrowButtonHeight()), {57, 57, 67, 74}},
    {ZUN_VALUE(ZUNMySpaceStyleSheet, recordCircleWaveSpeed()), {37.25, 37.25, 43.75, 48.25}},
    {ZUN_VALUE(ZUNMySpaceStyleSheet, voiceEmptyLabelTopMargin()), {18, 36, 42, 46}},
    {ZUN_VALUE(ZUNMySpaceStyleSheet, voiceEmptyImageViewTopMargin()), {21, 39, 46, 51}},
    {ZUN_VALUE(ZUNMySpaceStyleSheet, nicknameTextFieldTop()),
     {320 * 154 / 720.0, 320 * 154 / 720.0, 80.208333333333329, 88.55}},
    {ZUN_VALUE(ZUNMySpaceStyleSheet, voiceStopwatchLabelFont()->pointSize()), {36, 36, 42, 46}},
    {ZUN_VALUE(ZUNOtherHomepageStyleSheet, twolineControlHeight()),
     {320 * 124 / 720.0, 320 * 124 / 720.0, 375 * 124 / 720.0, 71.3}},
    {ZUN_VALUE(ZUNOtherHomepageStyleSheet, intersectionGameViewSize().width),
     {291.55555555555554, 291.55555555555554, 341.66666666666669, 377.2}},
    {ZUN_VALUE(ZUNPKArticleStyleSheet, buttonWidth()), {117, 117, 138, 152}},
    {ZUN_VALUE(ZUNPKArticleStyleSheet, buttonInnerMargin()), {11, 11, 13, 14}},
    {ZUN_VALUE(ZUNPersonAuthenticationStyleSheet, marginToLeftSuperView()), {36, 36, 42, 46}},
    {ZUN_VALUE(ZUNPersonAuthenticationStyleSheet, heightOfHead()),
     {320 * 300 / 720.0, 320 * 300 / 720.0, 156.25, 172.5}},
    {ZUN_VALUE(ZUNPersonAuthenticationStyleSheet, sizeOfIconWithLabelSize().height), {79, 79, 92, 102}},
    {ZUN_VALUE(ZUNPhotoPickerStyleSheet, albumCellSize()), {78, 78, 92, 101}},
    {ZUN_VALUE(ZUNPhotoPickerStyleSheet, albumCellSpacing()), {2, 2, 2, 3}},
    {ZUN_VALUE(ZUNPhotoPickerStyleSheet, bottomBarHeight()), {75, 75, 88, 97}},
    {ZUN_VALUE(ZUNPhotosViewerStyleSheet, photosWallGridSize()), {47, 47, 55, 61}},
    {ZUN_VALUE(ZUNPhotosViewerStyleSheet, photosWallGridSpacing()), {38.0 / 7, 38.0 / 7, 45.0 / 7, 48.0 / 7}},
    {ZUN_VALUE(ZUNPositionStyleSheet, sectionHeaderHeight()), {51, 51, 60, 66}},
    {ZUN_VALUE(ZUNPresentStyleSheet, flowerReceivedListCellHeight()), {81, 81, 97, 105}},
    {ZUN_VALUE(ZUNPresentStyleSheet, flowerReceivedListTabHeight()), {40, 40, 40, 40}},
    {ZUN_VALUE(ZUNPRXEStyleSheet, generalCellSize()), {89, 89, 104, 115}},
    {ZUN_VALUE(ZUNPRXEStyleSheet, skillTitleLabelSize().height), {14, 14, 17, 18}},
    {ZUN_VALUE(ZUNPRXEGCStyleSheet, bigLikeButtonWidthHeight()), {61, 61, 72, 79}},
    {ZUN_VALUE(ZUNPRXEGCStyleSheet, campLabelWidth()), {64.0 / 3, 64.0 / 3, 25, 27.6}},
    {ZUN_VALUE(ZUNPRXEGCStyleSheet, systemPendingHeight()), {1108.0 / 9, 1108.0 / 9, 144.27083333333334, 159.275}},
    {ZUN_VALUE(ZUNPRXEGCStyleSheet, armConfigCellSize().height), {352.0 / 9, 352.0 / 9, 45.833333333333336, 50.6}},
    {ZUN_VALUE(ZUNPRXEGCStyleSheet, descriptionLabelFont()->pointSize()),
     {112.0 / 9, 112.0 / 9, 14.583333333333334, 16.1}},
    {ZUN_VALUE(ZUNRankingListStyleSheet, rankingListCellLineSpacingMap().at(1)), {11, 11, 13, 14}},
    {ZUN_VALUE(ZUNRankingListStyleSheet, rankingListCellWidthHeightRatioMap().at(0)),
     {3.3599998950958252, 3.3599998950958252, 3.3599998950958252, 3.3599998950958252}},
    {ZUN_VALUE(ZUNShareContentStyleSheet, heightOfContainerView()), {88, 88, 103, 114}},
    {ZUN_VALUE(ZUNSpecialAreaStyleSheet, heightOfSpecialAreaNavigation()), {44, 44, 52, 58}},
    {ZUN_VALUE(ZUNSpecialAreaStyleSheet, specialAreaGameListSize().height), {20, 20, 23, 25}},
    {ZUN_VALUE(ZUNSystemNotificationStyleSheet, contentTextFont()->pointSize()), {13, 13, 16, 17}},
    {ZUN_VALUE(ZUNSystemNotificationStyleSheet, heightOfFootView()),
     {320 * 74 / 720.0, 320 * 74 / 720.0, 375 * 74 / 720.0, 42.55}},
    {ZUN_VALUE(ZUNVMRTStyleSheet, heightOfOperationView()), {43, 43, 50, 55}},
    {ZUN_VALUE(ZUNVMRTStyleSheet, heightOfSkillsViewInList()), {114, 114, 133, 147}},
    {ZUN_VALUE(ZUNVMRTStyleSheet, cornerRadiusOfIconAndTextView()), {4, 4, 4, 5}},
    {ZUN_VALUE(ZUNVMRTStyleSheet, resendAndCancelViewHeight()), {30, 30, 30, 30}},
    {ZUN_VALUE(ZUNVMRTStyleSheet, seperatorLineViewHeight()), {0.5, 0.5, 0.5, 2.0 / 3}},
    {ZUN_VALUE(ZUNVMRTAttributeStyleSheet, sectionHeaderSize().width), {270, 270, 317, 350}},
    {ZUN_VALUE(ZUNVMRTSkillStyleSheet, heightOfSaveButtonContainerView()), {62, 62, 73, 80}},
    {ZUN_VALUE(ZUNVMRTSkillStyleSheet, sizeOfSkillItemWithPickButton().height), {91, 91, 102, 110}},
    {ZUN_VALUE(ZUNVMRTSimulatorPublishStyleSheet, sizeOfPickItemView().height), {50, 50, 58, 64}},
};
#undef ZUN_VALUE

class ZUNAreaStyleSheetValues : public PlatformTest {};

// Fails row by row and not as a whole: EXPECT_NEAR lets the loop go on, so one run reports every
// wrong number at every profile.
TEST_F(ZUNAreaStyleSheetValues, SampleValuesAtEachScreenProfile) {
    // The profile index also selects the column in each row's expected array, so the order of
    // kProfiles and the order of the four numbers must stay the same.
    for (size_t profile = 0; profile < kProfiles.size(); ++profile) {
        const AreaScreenProfile& screen = kProfiles[profile];
        // Adds the profile to each failure message, for example 320x480@2, since the row's own
        // label names only the sheet and the expression.
        SCOPED_TRACE(testing::Message() << screen.width << "x" << screen.height << "@" << screen.scale);
        // Has to precede the construction below; otherwise the sheets would still carry the
        // numbers of the previous profile.
        PlatformDevice::setScreen(CGSizeMake(screen.width, screen.height), screen.scale);
        // A new set per profile, released at the end of the pass. The shared sheets would not do
        // here, because they keep the values of the screen they were first made on.
        const auto sheets = std::make_unique<AreaSheetSet>();
        for (const auto& row : kValueRows) {
            // The tolerance absorbs only floating-point noise. A result left unrounded where a
            // whole number is expected, or the reverse, still fails.
            EXPECT_NEAR(row.value(*sheets), row.expected[profile], 1e-9) << row.name;
        }
    }
}

TEST_F(ZUNAreaStyleSheetValues, ColoursFontsAndCollections) {
    // Precedes the first request for a shared sheet, as some expectations below belong to this
    // profile, such as the line spacing of 17 and the H3 and H8 fonts of the friend sheet.
    PlatformDevice::setScreen(CGSizeMake(375, 667), 2);
    // Dereferences the colour, so it must not be given a null one; the shadow colour that is
    // expected to be null is compared with nullptr directly.
    auto rgba = [](const std::shared_ptr<UIColor>& color) {
        // Scales a component from 0–1 to 0–255 and rounds to three decimals. That removes the
        // noise of dividing by 255 and multiplying back, so 0x64 compares equal to exactly 100,
        // while a true half step such as 127.5 survives.
        auto level = [](double component) { return std::round(component * 255 * 1000) / 1000; };
        // Alpha is passed through unscaled, so it is compared exactly, as in 0.8 or 0.89.
        return std::array<double, 4>{level(color->red()), level(color->green()), level(color->blue()), color->alpha()};
    };
    using RGBA = std::array<double, 4>;
    // Requested once and kept, so the identity checks further down all refer to the same base
    // object.
    const auto base = ZUNStyleSheet::currentStyleSheet();

    const auto discovery = ZUNDiscoveryStyleSheet::currentStyleSheet();
    EXPECT_EQ(discovery->sectionForegroundColors().size(), 8u);
    EXPECT_EQ(rgba(discovery->sectionForegroundColors().at("encounter")), (RGBA{0xFF, 0x64, 0x88, 1}));
    EXPECT_EQ(rgba(discovery->gameBannerGradientMaskStartColor()), (RGBA{0, 0, 0, 0.8}));
    EXPECT_EQ(discovery->viewCountViewShadowColor(), nullptr);

    const auto forum = ZUNGameForumStyleSheet::currentStyleSheet();
    // Compares contents and order together. The background colours checked next are a list of the
    // same length, three.
    EXPECT_EQ(forum->topPostCellTagTitles(), (std::vector<std::string>{"顶", "精", "赏"}));
    // An assertion and not an expectation, because the next check indexes element 1 and must not
    // run on a shorter list.
    ASSERT_EQ(forum->topPostCellTagBackgroundColors().size(), 3u);
    EXPECT_EQ(rgba(forum->topPostCellTagBackgroundColors()[1]), (RGBA{0xFF, 0x91, 0x00, 1}));
    // In printf notation this takes one argument of type long.
    EXPECT_EQ(forum->flowerCountMutiplicationFormatString(), "%ld");
    EXPECT_EQ(forum->countOfMaxGameForumList(), 40);

    const auto gc = ZUNPRXEGCStyleSheet::currentStyleSheet();
    // The three colours share the same red, green and blue and differ only in alpha: 1, 0.6 and
    // 0.89.
    EXPECT_EQ(rgba(gc->outsideBorderColor()), (RGBA{0xF5, 0xA6, 0x23, 1}));
    EXPECT_EQ(rgba(gc->insideBorderColor()), (RGBA{0xF5, 0xA6, 0x23, 0.6}));
    EXPECT_EQ(rgba(gc->heroBackgroundColor()), (RGBA{0xF5, 0xA6, 0x23, 0.89}));
    EXPECT_EQ(gc->MaxRow(), 3);
    EXPECT_EQ(gc->MaxColum(), 4);
    // The arguments run top, left, bottom, right, so the negative 18 applies to the top and right
    // edges.
    EXPECT_EQ(gc->defaultButtonImageEdge(), UIEdgeInsetsMake(-18, 0, 0, -18));

    // Values the areas take from the base sheet are the base's objects.
    EXPECT_EQ(ZUNKDLWStyleSheet::currentStyleSheet()->heroHeaderViewBackgroundColor(),
              base->colorOfSectionTitleBackground());
    // Not an object of the base but a colour of its own with alpha 0.95, so it is compared by
    // components. Its red, green and blue equal those of the diamond sheet's maxTrackColor below.
    EXPECT_EQ(rgba(ZUNKDLWStyleSheet::currentStyleSheet()->pickHeroBottomBarBackgroundColor()),
              (RGBA{0xE5, 0xE6, 0xE8, 0.95}));
    // Equality of two handles is identity: a separately made colour with the same components would
    // fail this check.
    EXPECT_EQ(ZUNVMRTStyleSheet::currentStyleSheet()->colorOfModifyButtonTitle(), base->colorOfBlueTint());
    EXPECT_EQ(ZUNMySpaceStyleSheet::currentStyleSheet()->recordCircleReleasingColor(), base->colorOfRedTint());
    EXPECT_EQ(ZUNRankingListStyleSheet::currentStyleSheet()->rankingListCellTextFont(), base->fontOfH4());
    // These two fonts depend on the profile: H3 and H8 here, but H4 for both at 320 × 480, as the
    // last test expects.
    EXPECT_EQ(ZUNFriendStyleSheet::currentStyleSheet()->nickNameFont(), base->fontOfH3());
    EXPECT_EQ(ZUNFriendStyleSheet::currentStyleSheet()->gameTitleFont(), base->fontOfH8());
    EXPECT_EQ(ZUNFriendStyleSheet::currentStyleSheet()->friendListSearchBarBackgroundColor(),
              base->colorOfBackground());

    const auto diamond = ZUNDiamondStyleSheet::currentStyleSheet();
    // Two getters of one sheet answer with the same colour object.
    EXPECT_EQ(diamond->colorOfRedDigit(), diamond->minTrackColor());
    EXPECT_EQ(rgba(diamond->maxTrackColor()), (RGBA{0xE5, 0xE6, 0xE8, 1}));

    const auto ranking = ZUNRankingListStyleSheet::currentStyleSheet();
    EXPECT_EQ(ranking->rankingListCellLineSpacingMap().size(), 3u);
    // Key 0 gives 17 at this width, while the table above expects 13 for key 1 at the same
    // profile.
    EXPECT_EQ(ranking->rankingListCellLineSpacingMap().at(0), 17);
    // Top and bottom get 4, left and right 15.
    EXPECT_EQ(ranking->selfNoRoleButtonContentInsets(), UIEdgeInsetsMake(4, 15, 4, 15));

    const auto notification = ZUNSystemNotificationStyleSheet::currentStyleSheet();
    EXPECT_EQ(rgba(notification->colorOfDateLabel()), (RGBA{0x10, 0x13, 0x17, 0.3}));
    EXPECT_EQ(notification->upArrowImageInsets(), UIEdgeInsetsMake(6, 26, 3, 3));

    EXPECT_EQ(rgba(ZUNPersonAuthenticationStyleSheet::currentStyleSheet()->colorPrefixView()),
              (RGBA{0x4A, 0x90, 0xE2, 0.4}));
    // A mid grey: component 0.5 times 255 is 127.5, which the three-decimal rounding in rgba
    // keeps.
    EXPECT_EQ(rgba(ZUNOtherHomepageStyleSheet::currentStyleSheet()->blurImageTintColor()),
              (RGBA{127.5, 127.5, 127.5, 0.3}));
    EXPECT_EQ(ZUNFriendStyleSheet::currentStyleSheet()->defaultRect(), CGRectMake(0, 0, 220, 100));
    // Six line heights of the base's H2 font plus 3. The expected side is computed from the live
    // font, so a change of that font moves both sides together.
    EXPECT_EQ(ZUNMySpaceStyleSheet::currentStyleSheet()->heightOfContentTextView(),
              3 + 6 * base->fontOfH2()->lineHeight());
}

// Covers the profile in which the friend sheet leaves its scaled layout. Height decides, not
// width: 320 × 568 has the same width, yet the table expects a card of 292 × 381 there and 288 ×
// 300 here.
TEST_F(ZUNAreaStyleSheetValues, ShortScreensTakeTheFixedForms) {
    // The shared sheets requested below must be made at this size; had they been created earlier
    // on a taller screen, they would keep that screen's values.
    PlatformDevice::setScreen(CGSizeMake(320, 480), 2);
    const auto friends = ZUNFriendStyleSheet::currentStyleSheet();
    const auto base = ZUNStyleSheet::currentStyleSheet();
    EXPECT_EQ(friends->findFriendCardSize(), CGSizeMake(288, 300));
    EXPECT_EQ(friends->avatarSize(), CGSizeMake(50, 50));
    // Identity with the base's object again, this time H4 where the taller 375 × 667 profile uses
    // H3.
    EXPECT_EQ(friends->nickNameFont(), base->fontOfH4());
    EXPECT_EQ(friends->gameTitleFont(), base->fontOfH4());
    EXPECT_EQ(friends->intersectionRightMargin(), 36);
    // The negative of the right margin checked just before: 36 and -36.
    EXPECT_EQ(friends->descToOutsideView(), -36);
    EXPECT_EQ(friends->cornerOfGameIcon(), 6);
    // The list values stay scaled.
    EXPECT_EQ(friends->friendListAvatarSize(), 36);
    // On this profile the maximum falls to the minimum, so the field's height range is a single
    // value. The table puts the maximum at 35 here and at 76 on the other three profiles.
    EXPECT_EQ(ZUNCommentListStyleSheet::currentStyleSheet()->inputCommentTextFieldMaximumHeight(),
              ZUNCommentListStyleSheet::currentStyleSheet()->inputCommentTextFieldMinimumHeight());
}

}  // namespace
