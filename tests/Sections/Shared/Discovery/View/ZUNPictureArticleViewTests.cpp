#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "General/Lists/FlowLayout/ZUNFlowLayoutContainerView.h"
#include "General/StyleSheets/Areas/ZUNDiscoveryStyleSheet.h"
#include "Platform/CoreText/NSStringDrawing.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "PlatformTest.h"
#include "Sections/Shared/Discovery/Model/ZUNNewsModel.h"
#include "Sections/Shared/Discovery/View/ZUNAlbumArticleView.h"
#include "Sections/Shared/Discovery/View/ZUNArticleViewImageLoading.h"
#include "Sections/Shared/Discovery/View/ZUNGameForumPostBookmarkGraphicArticleView.h"
#include "Sections/Shared/Discovery/View/ZUNRecommendExpertHelpArticleView.h"
#include "Sections/Shared/Discovery/View/ZUNTagIndicateView.h"
#include "Support/Model/JSONAdapter.h"

namespace {

class ZUNPictureArticleViewTest : public PlatformTest {
protected:
    static std::shared_ptr<ZUNNewsModel> article(Json object) {
        auto models = JSONAdapter::modelsOfClass<ZUNNewsModel>(Json::array({std::move(object)}));
        return models ? models->front() : nullptr;
    }
    static const ZUNDiscoveryStyleSheet& sheet() { return *ZUNDiscoveryStyleSheet::currentStyleSheet(); }
    static bool inRow(const std::shared_ptr<ZUNArticleViewBase>& view, const std::shared_ptr<UIView>& item) {
        for (const auto& entry : view->detailContainerView()->subviewsToLayout()) {
            if (entry.view == item) return !item->isHidden();
        }
        return false;
    }
};

TEST_F(ZUNPictureArticleViewTest, AlbumShowsOnePicturePerCoverAndCountsItsImages) {
    struct Case {
        Json covers;
        Json images;
        std::vector<bool> shown;
        const char* count;
    };
    const Case cases[] = {
        {Json::array({"http://img.lantingmail.com/1.jpg", "http://img.lantingmail.com/2.jpg"}),
         Json::array({"a", "b", "c", "d"}),
         {true, true, false},
         "4"},
        {Json::array(), nullptr, {false, false, false}, "0"},
        {Json::array({"http://img.lantingmail.com/1.jpg", "http://img.lantingmail.com/2.jpg",
                      "http://img.lantingmail.com/3.jpg", "http://img.lantingmail.com/4.jpg"}),
         Json::array({"a"}),
         {true, true, true},
         "1"},
    };
    auto view = ZUNArticleViewBase::create<ZUNAlbumArticleView>();
    view->setSuppressVisitedState(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.covers.dump());
        view->setData(article(Json{{"style", "album"}, {"title", "相册"}, {"cover", c.covers}, {"images", c.images}}));
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(!view->imageViews()[i]->isHidden(), c.shown[i]) << i;
        EXPECT_EQ(view->imageCountLabel()->text(), c.count);
        EXPECT_TRUE(inRow(view, view->imageCountContainerView()));
    }
}

TEST_F(ZUNPictureArticleViewTest, AlbumCountBoxTakesTheLookOfTheBackground) {
    struct Case {
        long uiType;
        bool visited;
        bool suppress;
        std::shared_ptr<UIColor> text;
        std::shared_ptr<UIColor> border;
    };
    const Case cases[] = {
        {0, false, false, sheet().colorOfDarkerText(), sheet().colorOfSeperatorOnLightBackground()},
        {1, false, false, sheet().colorOfLighterText(), sheet().colorOfSeperatorOnDarkBackground()},
        {0, true, false, sheet().colorOfVisitedDarkText(), sheet().colorOfSeperatorOnLightBackground()},
        {1, true, false, sheet().colorOfVisitedLightText(), sheet().colorOfSeperatorOnDarkBackground()},
        {0, true, true, sheet().colorOfDarkerText(), sheet().colorOfSeperatorOnLightBackground()},
    };
    for (const auto& c : cases) {
        auto view = ZUNArticleViewBase::create<ZUNAlbumArticleView>();
        view->setSuppressVisitedState(c.suppress);
        view->setUiType(c.uiType);
        view->setVisited(c.visited);
        SCOPED_TRACE(testing::Message() << c.uiType << c.visited << c.suppress);
        EXPECT_EQ(*view->imageCountLabel()->textColor(), *c.text);
        EXPECT_EQ(*view->imageCountIndicatorImageView()->tintColor(), *c.text);
        EXPECT_EQ(view->imageCountContainerView()->layer()->borderColor(), c.border->CGColor());
    }
}

TEST_F(ZUNPictureArticleViewTest, OnlyTheAlbumGrowsWithItsTitle) {
    const CGFloat M = sheet().lengthOfGlobalLeftRightMargin();
    const CGFloat V = sheet().itemVerticalInnerMargin();
    const CGFloat I = sheet().articleImageViewSize().height;
    NSAttributeDictionary attributes{{NSFontAttributeName, sheet().fontOfBoldH3()}};
    const auto titleHeight = [&](const std::string& title) {
        return boundingRectWithSize(title, CGSizeMake(375 - 2 * M, 0), NSStringDrawingUsesLineFragmentOrigin,
                                    attributes)
            .size.height;
    };
    const CGFloat line = titleHeight("一");
    std::string five = "一";
    while (titleHeight(five) < 5 * line - 0.5) five += "一";

    struct Case {
        const char* style;
        CGFloat extraForFiveLines;
    };
    for (const Case c : {Case{"album", 4 * line}, Case{"recommended-expert-help", 0}, Case{"tab-expert-help", 0},
                         Case{"forum-thread-graphic", 0}}) {
        SCOPED_TRACE(c.style);
        const CGFloat one =
            ZUNArticleViewBase::estimatedHeightWithData(*article({{"style", c.style}, {"title", "一"}}), 375);
        const CGFloat many =
            ZUNArticleViewBase::estimatedHeightWithData(*article({{"style", c.style}, {"title", five}}), 375);
        EXPECT_NEAR(many - one, c.extraForFiveLines, 1);
        if (std::string(c.style) == "album") {
            EXPECT_EQ(one, std::round(2 * M + I + 2 * V + sheet().fontOfH4()->pointSize() + line));
        } else {
            EXPECT_EQ(one, 2 * M + I);
        }
    }
}

TEST_F(ZUNPictureArticleViewTest, ForumPostBadgeCountsPicturesFromTwoOn) {
    struct Case {
        int pictures;
        bool badge;
    };
    auto view = ZUNArticleViewBase::create<ZUNGameForumPostBookmarkGraphicArticleView>();
    EXPECT_TRUE(view->suppressVisitedState());
    for (const Case c : {Case{0, false}, Case{1, false}, Case{2, true}, Case{7, true}}) {
        SCOPED_TRACE(c.pictures);
        Json images = Json::array();
        for (int i = 0; i < c.pictures; ++i) images.push_back("http://img.lantingmail.com/" + std::to_string(i));
        view->setData(article(
            {{"style", "forum-thread-graphic"}, {"title", "帖子"}, {"forum_title", "沧岭论坛"}, {"images", images}}));
        EXPECT_EQ(!view->imageCountLabelContainerView()->isHidden(), c.badge);
        if (c.badge) {
            EXPECT_EQ(view->imageCountLabel()->text(), "共" + std::to_string(c.pictures) + "张");
        }
        EXPECT_EQ(view->descLabel()->text(), "沧岭论坛");
        EXPECT_TRUE(inRow(view, view->descLabel()));
    }
    EXPECT_TRUE(view->imageView()->clipsToBounds());
}

TEST_F(ZUNPictureArticleViewTest, ExpertHelpKindsShowTheirPictureDetailAndTag) {
    auto view = ZUNArticleViewBase::create<ZUNRecommendExpertHelpArticleView>();
    EXPECT_EQ(view->tagIndicateView()->tagName(), "大神帮帮忙");
    EXPECT_EQ(view->detailLabel()->numberOfLines(), 2);
    for (const Json& object :
         {Json{{"style", "recommended-expert-help"}, {"desc", "求带"}, {"banner", "http://img.lantingmail.com/b"}},
          Json{{"style", "tab-expert-help"}, {"desc", "求带"}, {"expert_avatar", "http://img.lantingmail.com/e"}}}) {
        SCOPED_TRACE(object.dump());
        view->setData(article(object));
        EXPECT_EQ(view->detailLabel()->text(), "求带");
        EXPECT_TRUE(view->imageView()->image());  // "default_avatar" until the picture loads
        EXPECT_FALSE(inRow(view, view->publishDateLabel()));
    }
    view->setFrame(CGRectMake(
        0, 0, 375,
        ZUNRecommendExpertHelpArticleView::estimatedHeightWithData(*article({{"style", "tab-expert-help"}}), 375)));
    view->layoutIfNeeded();
    const CGFloat M = sheet().lengthOfGlobalLeftRightMargin();
    const CGFloat side = ZUNStyleSheet::scaledLength(160);
    EXPECT_EQ(view->imageView()->frame(), CGRectMake(375 - M - side, M, side, side));
    EXPECT_EQ(view->imageView()->layer()->cornerRadius(), side / 2);
    EXPECT_NEAR(CGRectGetMidX(view->tagIndicateView()->frame()), CGRectGetMidX(view->imageView()->frame()), 0.5);
    EXPECT_EQ(CGRectGetMaxY(view->tagIndicateView()->frame()),
              CGRectGetMaxY(view->imageView()->frame()) + sheet().lengthOfVerticalSpacing4());
    EXPECT_EQ(view->detailContainerView()->frame().origin.y,
              CGRectGetMaxY(view->detailLabel()->frame()) + sheet().itemVerticalInnerMargin());
}

// The article views keep the addresses they parsed lately: what they find is
// what parsing gives (no URL for no text or text that is none), before and
// after the kept ones make room for others.
TEST_F(ZUNPictureArticleViewTest, PictureAddressesFoundAgainAreWhatParsingGives) {
    const std::optional<std::string> addresses[] = {"http://img.lantingmail.com/1.jpg",
                                                    "http://img.lantingmail.com/1.jpg?w=3",
                                                    "http://img.lantingmail.com/2.jpg",
                                                    "",
                                                    "no address",
                                                    std::nullopt};
    const auto check = [&] {
        for (const auto& address : addresses) {
            SCOPED_TRACE(address.value_or("(none)"));
            const auto url = ZUNArticleViewPictureURL(address);
            const auto parsed = address ? NSURL::URLWithString(*address) : std::nullopt;
            ASSERT_EQ(url.has_value(), parsed.has_value());
            if (url) EXPECT_EQ(url->absoluteString(), parsed->absoluteString());
        }
    };
    check();
    check();
    for (int i = 0; i < 600; ++i)
        ZUNArticleViewPictureURL("http://img.lantingmail.com/other/" + std::to_string(i) + ".jpg");
    check();
}

}  // namespace
