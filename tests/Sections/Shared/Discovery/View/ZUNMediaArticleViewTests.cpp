#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <nlohmann/json.hpp>

#include "General/Controls/ZUNViewCountView.h"
#include "General/Lists/FlowLayout/ZUNFlowLayoutContainerView.h"
#include "General/StyleSheets/Areas/ZUNDiscoveryStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/NSTimeZone.h"
#include "Platform/Foundation/PlatformClock.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "PlatformTest.h"
#include "Sections/Shared/Discovery/Model/ZUNNewsModel.h"
#include "Sections/Shared/Discovery/View/ZUNActivityArticleView.h"
#include "Sections/Shared/Discovery/View/ZUNArticleViewBaseLabelView.h"
#include "Sections/Shared/Discovery/View/ZUNPKArticleView.h"
#include "Sections/Shared/Discovery/View/ZUNVideoArticleView.h"
#include "Support/Model/JSONAdapter.h"

namespace {

// Seconds since 1970 of a wall time in Shanghai (UTC+8).
std::int64_t shanghaiTime(int year, int month, int day, int hour, int minute) {
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    return static_cast<std::int64_t>(timegm(&fields)) - 8 * 3600;
}

class ZUNMediaArticleViewTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        NSTimeZone::setSystemTimeZone(*NSTimeZone::timeZoneWithName("Asia/Shanghai"));
    }
    static std::shared_ptr<ZUNNewsModel> article(Json object) {
        auto models = JSONAdapter::modelsOfClass<ZUNNewsModel>(Json::array({std::move(object)}));
        return models ? models->front() : nullptr;
    }
    static const ZUNDiscoveryStyleSheet& sheet() { return *ZUNDiscoveryStyleSheet::currentStyleSheet(); }
    static std::vector<std::shared_ptr<UIView>> rowItems(const std::shared_ptr<ZUNArticleViewBase>& view) {
        std::vector<std::shared_ptr<UIView>> items;
        for (const auto& entry : view->detailContainerView()->subviewsToLayout()) {
            if (!entry.view->isHidden()) items.push_back(entry.view);
        }
        return items;
    }
};

TEST_F(ZUNMediaArticleViewTest, ActivityCountdownByCalendarDays) {
    const std::int64_t now = shanghaiTime(2026, 3, 10, 23, 50);
    PlatformClock::setWallTime(static_cast<double>(now));
    struct Case {
        const char* name;
        std::int64_t begin;
        std::int64_t end;
        std::string text;
        bool ended;
    };
    const Case cases[] = {
        {"starts tomorrow 00:10", shanghaiTime(2026, 3, 11, 0, 10), shanghaiTime(2026, 3, 20, 0, 0), "1天后开始",
         false},
        {"starts in three days", shanghaiTime(2026, 3, 13, 9, 0), shanghaiTime(2026, 3, 20, 0, 0), "3天后开始", false},
        {"starts later today", shanghaiTime(2026, 3, 10, 23, 55), shanghaiTime(2026, 3, 20, 0, 0), "今天开始", false},
        {"starts now", now, now + 10, "今天开始", false},
        {"ends later today", now - 100, shanghaiTime(2026, 3, 10, 23, 59), "今天结束", false},
        {"ends now", now - 100, now, "今天结束", false},
        {"ends in two days", now - 100, shanghaiTime(2026, 3, 12, 8, 0), "2天后结束", false},
        {"ended", now - 100, now - 1, "已结束", true},
        {"no times", 0, 0, "已结束", true},
        {"end before begin, between", now + 100, now - 100, "今天开始", false},
    };
    auto view = ZUNArticleViewBase::create<ZUNActivityArticleView>();
    view->setSuppressVisitedState(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json object{{"style", "activity"}, {"title", "活动"}};
        if (c.begin || c.end) {
            object["begin_time"] = c.begin;
            object["end_time"] = c.end;
        }
        view->setData(article(object));
        EXPECT_EQ(view->endTimeLabel()->text(), c.text);
        EXPECT_EQ(view->isActivityEnd(), c.ended);
        EXPECT_EQ(*view->titleLabel()->textColor(),
                  c.ended ? *sheet().colorOfDarkText() : *sheet().colorOfDarkerText());
        EXPECT_TRUE(std::find(rowItems(view).begin(), rowItems(view).end(), view->publishDateLabel()) ==
                    rowItems(view).end());
    }
    // Nothing moves while the view stays on screen.
    view->setData(article({{"style", "activity"}, {"begin_time", now + 60}, {"end_time", now + 600}}));
    PlatformClock::setWallTime(static_cast<double>(now + 3600 * 24 * 5));
    EXPECT_EQ(view->endTimeLabel()->text(), "今天开始");
    EXPECT_EQ(*view->viewCountView()->color(), *sheet().colorOfLighterText());
}

TEST_F(ZUNMediaArticleViewTest, VideoShowsItsLengthOverTheCover) {
    struct Case {
        Json duration;
        const char* text;
    };
    const Case cases[] = {{65, "01:05"}, {3599, "59:59"}, {3600, "1:00:00"}, {3725, "1:02:05"}, {nullptr, "00:00"}};
    auto view = ZUNArticleViewBase::create<ZUNVideoArticleView>();
    for (const auto& c : cases) {
        Json object{{"style", "video"}, {"title", "视频"}};
        if (!c.duration.is_null()) object["duration"] = c.duration;
        view->setData(article(object));
        EXPECT_EQ(view->durationLabel()->text(), c.text) << c.duration.dump();
    }
    const CGFloat M = sheet().lengthOfGlobalLeftRightMargin();
    const CGSize image = sheet().articleImageViewSize();
    view->setFrame(
        CGRectMake(0, 0, 375, ZUNArticleViewBase::estimatedHeightWithData(*article({{"style", "video"}}), 375)));
    view->layoutIfNeeded();
    EXPECT_EQ(view->bounds().size.height, 2 * M + image.height);
    EXPECT_EQ(view->imageView()->frame(), CGRectMake(375 - M - image.width, M, image.width, image.height));
    EXPECT_EQ(view->durationLabel()->frame().size.width, 42);
    EXPECT_NEAR(view->durationLabel()->frame().size.height, 375.0 * 24 / 720, 0.5);
    EXPECT_NEAR(CGRectGetMaxX(view->durationLabel()->frame()), image.width - 375.0 * 6 / 720, 0.5);
    EXPECT_NEAR(view->playIconImageView()->frame().size.width, 375.0 * 48 / 720, 0.5);
    EXPECT_EQ(*view->durationLabel()->textColor(), *UIColor::whiteColor());
}

TEST_F(ZUNMediaArticleViewTest, PKAndExamTagsStandBeforeTheLabelBadge) {
    struct Case {
        const char* style;
        const char* tag;
    };
    for (const Case c : {Case{"pk", "PK"}, Case{"exam", "问答"}}) {
        SCOPED_TRACE(c.style);
        const auto* cls = ZUNArticleViewBase::subclassForStyle(c.style);
        ASSERT_TRUE(cls);
        auto view = std::dynamic_pointer_cast<ZUNPKArticleView>(cls->make(CGRectZero));
        ASSERT_TRUE(view);
        view->setSuppressVisitedState(true);
        view->setData(article({{"style", c.style},
                               {"title", "辩题"},
                               {"label", "hot"},
                               {"view_count", 3},
                               {"publish_time", 1700000000}}));
        EXPECT_EQ(view->pkLabelView()->text(), c.tag);
        const std::vector<std::shared_ptr<UIView>> expected{view->viewCountView(), view->publishDateLabel(),
                                                            view->pkLabelView(), view->labelImageView()};
        EXPECT_EQ(rowItems(view), expected);
        EXPECT_EQ(ZUNArticleViewBase::estimatedHeightWithData(*article({{"style", c.style}}), 375),
                  2 * sheet().lengthOfGlobalLeftRightMargin() + sheet().articleImageViewSize().height);

        // Read while suppressing the read state: the title reads as read, the tag does not.
        view->setVisited(true);
        EXPECT_EQ(*view->titleLabel()->textColor(), *sheet().colorOfVisitedDarkText());
        EXPECT_EQ(*view->pkLabelView()->label()->textColor(), *sheet().colorOfDarkerText());
    }
}

}  // namespace
