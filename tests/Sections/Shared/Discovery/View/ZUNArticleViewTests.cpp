#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "General/Controls/ZUNViewCountView.h"
#include "General/Lists/FlowLayout/ZUNFlowLayoutContainerView.h"
#include "General/StyleSheets/Areas/ZUNDiscoveryStyleSheet.h"
#include "Platform/CoreText/NSStringDrawing.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "PlatformTest.h"
#include "RunLoopPump.h"
#include "Sections/Shared/Discovery/Model/ZUNDiscoveryModelReadState.h"
#include "Sections/Shared/Discovery/Model/ZUNNewsModel.h"
#include "Sections/Shared/Discovery/Model/ZUNNewsModelKinds.h"
#include "Sections/Shared/Discovery/View/ZUNArticleViewBaseLabelView.h"
#include "Sections/Shared/Discovery/View/ZUNGraphicArticleView.h"
#include "Sections/Shared/Discovery/View/ZUNTextArticleView.h"
#include "Sections/Shared/Discovery/View/ZUNTextBookmarkArticleViews.h"
#include "Sections/Shared/Discovery/View/ZUNTopicArticleView.h"
#include "Support/Model/JSONAdapter.h"

namespace {

// Counts the look's redraws.
class CountingTextArticleView : public ZUNTextArticleView {
public:
    CountingTextArticleView(PassKey key, CGRect frame) : ZUNTextArticleView(key, frame) {}
    int updates = 0;

protected:
    void updateUI() override {
        ZUNTextArticleView::updateUI();
        ++updates;
    }
};

class ZUNArticleViewTest : public PlatformTest {
protected:
    static std::shared_ptr<ZUNNewsModel> article(Json object) {
        auto models = JSONAdapter::modelsOfClass<ZUNNewsModel>(Json::array({std::move(object)}));
        return models ? models->front() : nullptr;
    }
    static std::shared_ptr<ZUNNewsModel> styled(const std::string& style, const std::string& title = "标题") {
        return article(Json{{"style", style},
                            {"title", title},
                            {"target", "t-" + style},
                            {"entry", {{"params", {{"article_id", "a"}}}}}});
    }
    std::shared_ptr<ZUNDiscoveryModelReadStateStore> store() {
        if (!store_) store_ = std::make_shared<ZUNDiscoveryModelReadStateStore>((sandboxRoot() / "read.db").string());
        return store_;
    }
    static bool shown(const std::shared_ptr<ZUNArticleViewBase>& view, const std::shared_ptr<UIView>& item) {
        for (const auto& entry : view->detailContainerView()->subviewsToLayout()) {
            if (entry.view == item) return !item->isHidden();
        }
        return false;
    }
    static const ZUNDiscoveryStyleSheet& sheet() { return *ZUNDiscoveryStyleSheet::currentStyleSheet(); }

    std::shared_ptr<ZUNDiscoveryModelReadStateStore> store_;
};

TEST_F(ZUNArticleViewTest, RegistryMapsStylesToViewClasses) {
    struct Case {
        const char* style;
        const char* viewClass;  // none: no view (yet), an empty placeholder row
    };
    const Case cases[] = {
        {"text", "ZUNTextArticleView"},
        {"vote", "ZUNTextArticleView"},
        {"graphic", "ZUNGraphicArticleView"},
        {"topic", "ZUNTopicArticleView"},
        {"forum-thread-text", "ZUNGameForumPostBookmarkArticleView"},
        {"lineup_g10", "ZUNPRXELineupBookmarkArticleView"},
        {"lineup_g3", "ZUNPRXELineupBookmarkArticleView"},
        {"lineup_l10", "ZUNPRXELineupBookmarkArticleView"},
        {"album", "ZUNAlbumArticleView"},
        {"forum-thread-graphic", "ZUNGameForumPostBookmarkGraphicArticleView"},
        {"recommended-expert-help", "ZUNRecommendExpertHelpArticleView"},
        {"tab-expert-help", "ZUNRecommendExpertHelpArticleView"},
        {"video", "ZUNVideoArticleView"},
        {"pk", "ZUNPKArticleView"},
        {"exam", "ZUNExamArticleView"},
        {"activity", "ZUNActivityArticleView"},
        {"encounter", "ZUNEncountedArticleView"},
        {"livestream", nullptr},
        {"Text", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        const auto* cls = ZUNArticleViewBase::subclassForStyle(c.style);
        ASSERT_EQ(cls != nullptr, c.viewClass != nullptr);
        auto model = styled(c.style);
        if (!cls) {
            EXPECT_EQ(ZUNArticleViewBase::estimatedHeightWithData(*model, 375), 0);
            continue;
        }
        EXPECT_EQ(cls->name, c.viewClass);
        EXPECT_GT(ZUNArticleViewBase::estimatedHeightWithData(*model, 375), 0);
        auto view = cls->make(CGRectZero);
        ASSERT_TRUE(view);
        view->setData(model);
        EXPECT_EQ(view->titleLabel()->text(), "标题");
    }
    EXPECT_EQ(ZUNArticleViewBase::subclassForStyle("vote"), ZUNArticleViewBase::subclassForStyle("text"));
    EXPECT_EQ(ZUNArticleViewBase::subclassForStyle("tab-expert-help"),
              ZUNArticleViewBase::subclassForStyle("recommended-expert-help"));
    EXPECT_EQ(ZUNArticleViewBase::supportedTypes().size(), ZUNArticleViewBase::subclasses().size());
}

TEST_F(ZUNArticleViewTest, DetailRowFollowsLabelAndViewCount) {
    struct Case {
        Json label;
        const char* image;
        Json viewCount;
    };
    const Case cases[] = {
        {"hot", "ic_tab_hot", 3}, {"new", "ic_tab_new", 0},       {"recommend", "ic_tab_Recom", 12},
        {"Hot", nullptr, 1},      {"recommended", nullptr, "12"}, {nullptr, nullptr, 5},
    };
    auto view = ZUNArticleViewBase::create<ZUNTextArticleView>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label.dump());
        auto model = article(Json{{"style", "text"}, {"label", c.label}, {"view_count", c.viewCount}, {"title", "t"}});
        view->setSuppressVisitedState(true);
        view->setData(model);
        EXPECT_EQ(shown(view, view->labelImageView()), c.image != nullptr);
        if (c.image) {
            EXPECT_EQ(view->labelImageView()->image(), UIImage::imageNamed(c.image));
        }
        EXPECT_EQ(shown(view, view->viewCountView()), model->viewCount != 0);
        EXPECT_EQ(view->viewCountView()->viewCount(), model->viewCount);
    }
}

TEST_F(ZUNArticleViewTest, LookRedrawsOnlyOnChangeAndSimplifiedHidesTheRow) {
    auto view = ZUNArticleViewBase::create<CountingTextArticleView>();
    EXPECT_EQ(view->updates, 1);  // at creation
    view->setUiType(0);
    view->setVisited(false);
    view->setSimplified(false);
    EXPECT_EQ(view->updates, 1);
    view->setUiType(1);
    view->setVisited(true);
    view->setSimplified(true);
    EXPECT_EQ(view->updates, 4);
    EXPECT_TRUE(view->detailContainerView()->isHidden());
    EXPECT_EQ(*view->titleLabel()->textColor(), *sheet().colorOfVisitedLightText());
    EXPECT_EQ(*view->publishDateLabel()->textColor(), *sheet().colorOfLightText());
    EXPECT_EQ(view->viewCountView()->style(), 0);
    view->setSimplified(false);
    view->setUiType(0);
    view->setVisited(false);
    EXPECT_FALSE(view->detailContainerView()->isHidden());
    EXPECT_EQ(*view->titleLabel()->textColor(), *sheet().colorOfDarkerText());
    EXPECT_EQ(view->viewCountView()->style(), 1);
}

TEST_F(ZUNArticleViewTest, OnlyTheLatestReadStateAnswerIsApplied) {
    auto visitedModel = styled("text");
    visitedModel->target = "seen";
    ASSERT_TRUE(store()->setVisitedStateForUniqueId("seen"));
    struct Case {
        bool seenFirst;
        bool expected;
    };
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        auto seen = styled("text");
        seen->target = "seen";
        auto unseen = styled("text");
        unseen->target = "unseen";
        auto view = ZUNArticleViewBase::create<ZUNTextArticleView>();
        view->setReadStateStore(store());
        view->setData(c.seenFirst ? seen : unseen);
        view->setData(c.seenFirst ? unseen : seen);
        ASSERT_TRUE(runUntil([&] { return seen->visitedState != 0 && unseen->visitedState != 0; }));
        runUntilIdle();
        EXPECT_EQ(view->visited(), c.expected);
    }
    // Suppressed: the view keeps its look and asks nothing.
    auto view = ZUNArticleViewBase::create<ZUNTextArticleView>();
    view->setReadStateStore(store());
    view->setSuppressVisitedState(true);
    view->setData(visitedModel);
    runUntilIdle();
    EXPECT_FALSE(view->visited());
    EXPECT_EQ(visitedModel->visitedState, 0u);
}

TEST_F(ZUNArticleViewTest, VoteTagShowsForVotesAndTakesTheVisitedColour) {
    auto view = ZUNArticleViewBase::create<ZUNTextArticleView>();
    view->setSuppressVisitedState(true);
    view->setData(styled("vote"));
    EXPECT_TRUE(shown(view, view->voteLabelView()));
    EXPECT_EQ(view->voteLabelView()->text(), "投票");
    view->setData(styled("text"));
    EXPECT_FALSE(shown(view, view->voteLabelView()));

    struct Case {
        long uiType;
        bool suppress;
        std::shared_ptr<UIColor> colour;
    };
    const Case cases[] = {
        {0, false, sheet().colorOfVisitedDarkText()},
        {1, false, sheet().colorOfVisitedLightText()},
        {0, true, sheet().colorOfDarkerText()},
        {1, true, sheet().colorOfLighterText()},
    };
    for (const auto& c : cases) {
        auto tagged = ZUNArticleViewBase::create<ZUNTextArticleView>();
        tagged->setSuppressVisitedState(c.suppress);
        tagged->setUiType(c.uiType);
        tagged->setVisited(true);
        EXPECT_EQ(*tagged->voteLabelView()->label()->textColor(), *c.colour) << c.uiType << c.suppress;
    }
}

TEST_F(ZUNArticleViewTest, TopicAndBookmarkViewsShowTheirExtras) {
    auto topic = ZUNArticleViewBase::create<ZUNTopicArticleView>();
    auto notTopic = article(Json{{"style", "topic"}, {"isTopic", false}, {"title", "t"}});
    auto isTopic = article(Json{{"style", "topic"}, {"isTopic", true}, {"title", "t"}});
    topic->setData(isTopic);
    EXPECT_TRUE(shown(topic, topic->topicLabelView()));
    topic->setData(notTopic);
    EXPECT_FALSE(shown(topic, topic->topicLabelView()));
    EXPECT_TRUE(topic->imageView()->image());  // the placeholder: no banner address
    // A text model given to the topic view: no tag, the placeholder stays.
    topic->setData(styled("text"));
    EXPECT_FALSE(shown(topic, topic->topicLabelView()));

    struct Case {
        const char* style;
        std::optional<std::string> desc;
    };
    const Case lineups[] = {
        {"lineup_g10", "沧岭 - 大神配将"},
        {"lineup_g3", "霜阵 - 布阵攻略"},
        {"lineup_l10", "月绫技能模拟器"},
        {"text", std::nullopt},
    };
    auto lineup = ZUNArticleViewBase::create<ZUNPRXELineupBookmarkArticleView>();
    EXPECT_TRUE(lineup->suppressVisitedState());
    for (const auto& c : lineups) {
        lineup->setData(styled(c.style));
        EXPECT_EQ(lineup->descLabel()->text(), c.desc) << c.style;
    }
    auto forum = ZUNArticleViewBase::create<ZUNGameForumPostBookmarkArticleView>();
    EXPECT_TRUE(forum->suppressVisitedState());
    forum->setData(article(Json{{"style", "forum-thread-text"}, {"forum_title", "沧岭论坛"}, {"target", "x"}}));
    EXPECT_EQ(forum->descLabel()->text(), "沧岭论坛");
    EXPECT_TRUE(shown(forum, forum->descLabel()));
    runUntilIdle();
    EXPECT_FALSE(forum->visited());
}

TEST_F(ZUNArticleViewTest, HeightEstimates) {
    const CGFloat M = sheet().lengthOfGlobalLeftRightMargin();
    const CGFloat V = sheet().itemVerticalInnerMargin();
    const CGFloat I = sheet().articleImageViewSize().height;
    // Graphic: the same for any title.
    EXPECT_EQ(ZUNGraphicArticleView::estimatedHeightWithData(*styled("graphic", "短"), 375), 2 * M + I);
    EXPECT_EQ(ZUNGraphicArticleView::estimatedHeightWithData(*styled("graphic", std::string(600, 'w')), 375),
              2 * M + I);
    // Topic: the title counts as three lines.
    const CGFloat topic = std::round(2 * M + 3 * sheet().fontOfBoldH3()->pointSize() + sheet().fontOfH4()->pointSize() +
                                     2 * V + ZUNStyleSheet::scaledLength(154));
    EXPECT_EQ(ZUNArticleViewBase::estimatedHeightWithData(*styled("topic", "短"), 375), topic);
    EXPECT_EQ(ZUNArticleViewBase::estimatedHeightWithData(*styled("topic", std::string(600, 'w')), 375), topic);

    // Text: a title on five lines is four lines higher than one on one line.
    NSAttributeDictionary attributes{{NSFontAttributeName, sheet().fontOfBoldH3()}};
    const auto titleHeight = [&](const std::string& title) {
        return boundingRectWithSize(title, CGSizeMake(375 - 2 * M, 0), NSStringDrawingUsesLineFragmentOrigin,
                                    attributes)
            .size.height;
    };
    const CGFloat line = titleHeight("一");
    std::string five = "一";
    while (titleHeight(five) < 5 * line - 0.5) five += "一";
    ASSERT_NEAR(titleHeight(five), 5 * line, 0.5);
    const CGFloat oneLine = ZUNArticleViewBase::estimatedHeightWithData(*styled("text", "一"), 375);
    const CGFloat fiveLines = ZUNArticleViewBase::estimatedHeightWithData(*styled("vote", five), 375);
    EXPECT_EQ(oneLine, std::round(2 * M + 16 + V + line) + 1);
    EXPECT_NEAR(fiveLines - oneLine, 4 * line, 1);
    // The bookmark views measure as the text view; no title measures as empty.
    EXPECT_EQ(ZUNArticleViewBase::estimatedHeightWithData(*styled("lineup_g3", five), 375), fiveLines);
    auto untitled = styled("text");
    untitled->title.reset();
    EXPECT_EQ(ZUNArticleViewBase::estimatedHeightWithData(*untitled, 375), std::round(2 * M + 16 + V) + 1);
}

TEST_F(ZUNArticleViewTest, LayoutPlacesTitleRowAndPicture) {
    const CGFloat M = sheet().lengthOfGlobalLeftRightMargin();
    const CGFloat V = sheet().itemVerticalInnerMargin();
    const CGFloat H = sheet().itemHorizontalInnerMargin();
    const CGSize image = sheet().articleImageViewSize();

    auto text = ZUNArticleViewBase::create<ZUNTextArticleView>();
    auto model = styled("text", "标题");
    text->setFrame(CGRectMake(0, 0, 375, ZUNArticleViewBase::estimatedHeightWithData(*model, 375)));
    text->setData(model);
    text->layoutIfNeeded();
    EXPECT_EQ(text->titleLabel()->frame().origin.x, M);
    EXPECT_EQ(text->titleLabel()->frame().origin.y, M);
    EXPECT_EQ(text->titleLabel()->frame().size.width, 375 - 2 * M);
    EXPECT_EQ(text->detailContainerView()->frame().origin.y, CGRectGetMaxY(text->titleLabel()->frame()) + V);

    auto graphic = ZUNArticleViewBase::create<ZUNGraphicArticleView>();
    graphic->setFrame(CGRectMake(0, 0, 375, 2 * M + image.height));
    graphic->setData(styled("graphic"));
    graphic->layoutIfNeeded();
    EXPECT_EQ(graphic->imageView()->frame(), CGRectMake(375 - M - image.width, M, image.width, image.height));
    EXPECT_EQ(CGRectGetMaxX(graphic->titleLabel()->frame()), 375 - M - image.width - H);

    auto topic = ZUNArticleViewBase::create<ZUNTopicArticleView>();
    topic->setFrame(CGRectMake(0, 0, 375, 300));
    topic->setData(styled("topic"));
    topic->layoutIfNeeded();
    EXPECT_EQ(topic->imageView()->frame().origin.y, CGRectGetMaxY(topic->titleLabel()->frame()) + V);
    EXPECT_EQ(topic->imageView()->frame().size, CGSizeMake(375 - 2 * M, ZUNStyleSheet::scaledLength(154)));
    EXPECT_EQ(topic->detailContainerView()->frame().origin.y, CGRectGetMaxY(topic->imageView()->frame()) + V);
}

}  // namespace
