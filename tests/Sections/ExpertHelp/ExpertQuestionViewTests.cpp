#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ExpertHelpTestSupport.h"
#include "FakeApplicationServer.h"
#include "FakeExpertHelpRoutes.h"
#include "General/Additions/NSString+whitespace.h"
#include "General/Base/Upload/ZUNImageUploader.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/NSAttributedString+Height.h"
#include "General/Controls/ZUNCommentButton.h"
#include "General/Controls/ZUNRetryRemoveToolbarView.h"
#include "General/Controls/ZUNUserAvatarView.h"
#include "General/Controls/ZUNUserHeaderControl.h"
#include "General/StyleSheets/Areas/ZUNExpertHelpStyleSheet.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/Shared/ExpertHelp/Model/ZUNExpertHelpQuestionSnapshotModel.h"
#include "Sections/Shared/ExpertHelp/Upload/ZUNExpertHelpQuestionUploader.h"
#include "Sections/Shared/ExpertHelp/View/ZUNExpertHelpQuestionView.h"

namespace {

constexpr double kWidth = 375;

std::shared_ptr<ZUNExpertHelpQuestionSnapshotModel> posted(const std::string& content, int images,
                                                           const std::string& askerId = "u-asker",
                                                           bool featured = false) {
    Json imageList = Json::array();
    for (int i = 0; i < images; ++i) imageList.push_back("https://img.example.com/q" + std::to_string(i) + ".jpg");
    return ZUNExpertHelpQuestionSnapshotModel::modelFromJSON(
        Json{{"_id", "q1"},
             {"expert_help_id", "h1"},
             {"content", content},
             {"images", imageList},
             {"featured", featured},
             {"comment_count", 7},
             {"time", 1500000000.0},
             {"user", {{"_id", askerId}, {"nickname", "A"}}},
             {"expert", {{"_id", "u-expert"}, {"nickname", "E"}}}});
}

std::shared_ptr<ZUNExpertHelpQuestionUploader> queued(const std::string& content, int images) {
    std::vector<std::shared_ptr<ZUNImageUploader>> pictures;
    for (int i = 0; i < images; ++i) pictures.push_back(ZUNImageUploader::initWithImage(expertTestPhoto(40, 30)));
    auto uploader = ZUNExpertHelpQuestionUploader::uploaderWithExpertHelpId("h1", content, "u-asker", pictures, -1);
    uploader->expertId = "u-expert";
    return uploader;
}

void logInAs(const std::string& userId) {
    auto profile = std::make_shared<ZUNUserInfoModel>();
    profile->userId = userId;
    profile->nickname = "me";
    ZUNUserInfoManager::manager()->notifyUserInfoDidChangeWithUserInfo(profile);
}

// A strip data source with a few square items.
class Items : public NSObject, public UICollectionViewDataSource {
public:
    explicit Items(NSInteger count) : count_(count) {}
    NSInteger numberOfItemsInSection(UICollectionView&, NSInteger) override { return count_; }
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& view, NSIndexPath path) override {
        return view.dequeueReusableCellWithReuseIdentifier("item", path);
    }

private:
    NSInteger count_;
};

class ExpertQuestionView : public ApplicationServerTest {
protected:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, kWidth, 667));
        window->makeKeyAndVisible();
    }
    // A view of the screen's width in the window, laid out at its fitting height.
    std::shared_ptr<ZUNExpertHelpQuestionView> shown(const std::shared_ptr<NSObject>& data, bool standalone = false,
                                                     bool removeWhitespace = false) {
        auto view = ZUNExpertHelpQuestionView::initWithFrame(CGRectMake(0, 0, kWidth, 10));
        view->setStandalone(standalone);
        view->shouldRemoveWhitespace = removeWhitespace;
        view->setData(data);
        window->addSubview(view);
        layOut(view);
        return view;
    }
    static void layOut(const std::shared_ptr<ZUNExpertHelpQuestionView>& view) {
        view->updateConstraintsIfNeeded();
        const CGSize size = view->systemLayoutSizeFittingSize(CGSizeMake(kWidth, 0), UILayoutPriorityRequired,
                                                              UILayoutPriorityFittingSizeLevel);
        view->setFrame(CGRectMake(0, 0, kWidth, size.height));
        view->layoutIfNeeded();
    }

    std::shared_ptr<UIWindow> window;
};

const std::string kLongText =
    "第一行的问题写得很长很长，一直写到一行放不下为止，然后还要继续写下去，写到第二行、第三行，"
    "再写到第四行和第五行，好让列表只能显示它的前三行，而详情页要把它全部显示出来才行。";

TEST_F(ExpertQuestionView, TheBuiltViewIsAsHighAsItsEstimate) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<NSObject>()> data;
        bool standalone;
    };
    const Case cases[] = {
        {"posted, one line, no pictures", [] { return posted("一行", 0); }, false},
        {"posted, long text in a list (three lines)", [] { return posted(kLongText, 2); }, false},
        {"posted, long text standalone (all of it)", [] { return posted(kLongText, 2); }, true},
        {"queued with pictures", [] { return queued("排队的问题", 1); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto data = c.data();
        auto view = shown(data, c.standalone);
        const double estimate = ZUNExpertHelpQuestionView::estimatedHeightWithData(data, kWidth, c.standalone, false);
        EXPECT_NEAR(view->frame().size.height, estimate, 1.0);
        view->removeFromSuperview();
    }
}

TEST_F(ExpertQuestionView, TheEstimateCountsLinesPicturesAndTidyingAsAsked) {
    const auto& css = ZUNExpertHelpStyleSheet::currentStyleSheet();
    const double I = css->questionImageSize(), S = css->lengthOfVerticalSpacing1();
    const double M = css->lengthOfGlobalLeftRightMargin();
    auto textHeight = [&](const std::string& text, std::uint64_t lines) {
        NSAttributedString attributed(text, ZUNExpertHelpQuestionView::contentStringAttribute(true));
        return zun_estimatedHeight(attributed, kWidth - 2 * M, lines);
    };
    const double base = 2 * M + css->userHeaderImageViewSize() + css->quetionContentLabelTopMargin();
    const std::string untidy = "\n\n  问题\n\n\n\n还有一行  \n";
    struct Case {
        const char* name;
        std::shared_ptr<NSObject> data;
        bool expanded;
        bool tidy;
        double expected;
    };
    const Case cases[] = {
        {"no pictures: no strip and no gap", posted("问题", 0), false, false, base + textHeight("问题", 3)},
        {"pictures add the strip and its gap", posted("问题", 1), false, false, base + textHeight("问题", 3) + I + S},
        {"a list measures at most three lines", posted(kLongText, 0), false, false, base + textHeight(kLongText, 3)},
        {"expanded measures all lines", posted(kLongText, 0), true, false, base + textHeight(kLongText, 0)},
        {"a queued question is measured tidied when asked", queued(untidy, 0), true, true,
         base + textHeight(deleteWhitespaceAndNewline(untidy), 0)},
        {"and as typed otherwise", queued(untidy, 0), true, false, base + textHeight(untidy, 0)},
        {"other data: no text, no pictures", std::make_shared<NSObject>(), true, false, base},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(ZUNExpertHelpQuestionView::estimatedHeightWithData(c.data, kWidth, c.expanded, c.tidy),
                         c.expected);
    }
    EXPECT_GT(textHeight(kLongText, 0), textHeight(kLongText, 3));
}

TEST_F(ExpertQuestionView, APostedQuestionShowsBadgeCountRingAndStripByItsFields) {
    struct Case {
        const char* name;
        std::shared_ptr<ZUNExpertHelpQuestionSnapshotModel> question;
        bool standalone;
        bool badge;
        bool count;
        bool ring;
        bool strip;
    };
    const Case cases[] = {
        {"plain, in a list", posted("问", 0), false, false, true, false, false},
        {"featured with pictures", posted("问", 2, "u-asker", true), false, true, true, false, true},
        {"asked by the expert", posted("问", 0, "u-expert"), false, false, true, true, false},
        {"standalone hides the count", posted("问", 1), true, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = shown(c.question, c.standalone);
        EXPECT_TRUE(view->retryRemoveView()->isHidden());
        EXPECT_EQ(!view->essenceIndicatorImageView()->isHidden(), c.badge);
        EXPECT_EQ(!view->commentButton()->isHidden(), c.count);
        EXPECT_EQ(view->commentButton()->commentCount(), 7u);
        EXPECT_FALSE(view->commentButton()->isUserInteractionEnabled() && view->commentButton()->forDisplay() == false);
        EXPECT_EQ(view->userHeaderView()->avatarView()->headerImageView()->layer()->borderWidth() > 0, c.ring);
        EXPECT_FALSE(view->userHeaderView()->userTag());
        EXPECT_EQ(view->showImages(), c.strip);
        EXPECT_EQ(view->contentLabel()->numberOfLines(), c.standalone ? 0 : 3);
        if (c.badge) {
            const CGRect badge = view->essenceIndicatorImageView()->frame();
            EXPECT_DOUBLE_EQ(CGRectGetMaxX(badge), kWidth);
            EXPECT_DOUBLE_EQ(badge.origin.y, 0);
        }
        const CGRect strip = view->imagesCollectionView()->frame();
        const CGRect text = view->contentLabel()->frame();
        if (c.strip) {
            EXPECT_DOUBLE_EQ(strip.size.height, ZUNExpertHelpStyleSheet::currentStyleSheet()->questionImageSize());
        } else {
            EXPECT_DOUBLE_EQ(strip.size.height, 0);
            EXPECT_DOUBLE_EQ(strip.origin.y, CGRectGetMaxY(text));
        }
        view->removeFromSuperview();
    }
}

TEST_F(ExpertQuestionView, TextIsTidiedOnlyForAPostedQuestionAndOnlyWhenAsked) {
    const std::string untidy = "\n  问题\n\n\n末行 ";
    struct Case {
        const char* name;
        std::shared_ptr<NSObject> data;
        bool tidy;
        std::string shown;
    };
    const Case cases[] = {
        {"posted, tidied", posted(untidy, 0), true, deleteWhitespaceAndNewline(untidy)},
        {"posted, as posted", posted(untidy, 0), false, untidy},
        {"queued, always as typed", queued(untidy, 0), true, untidy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = shown(c.data, false, c.tidy);
        ASSERT_TRUE(view->contentLabel()->attributedText());
        EXPECT_EQ(view->contentLabel()->attributedText()->string(), c.shown);
        view->removeFromSuperview();
    }
}

TEST_F(ExpertQuestionView, NoDataChangesNothingAndOtherDataOnlyAsksForConstraints) {
    auto view = shown(posted("原来的问题", 1));
    view->setData(nullptr);
    EXPECT_EQ(view->contentLabel()->attributedText()->string(), "原来的问题");
    EXPECT_FALSE(view->needsUpdateConstraints());
    view->setData(std::make_shared<NSObject>());
    EXPECT_EQ(view->contentLabel()->attributedText()->string(), "原来的问题");
    EXPECT_TRUE(view->needsUpdateConstraints());
}

TEST_F(ExpertQuestionView, AQueuedQuestionsToolbarFollowsItsRunAndTheExpertRingFollowsTheCurrentUser) {
    FakeExpertHelpRoutes routes(server, "h1", "http://127.0.0.1:1");
    server.setFailure("POST", routes.questionsPath(), FakeApplicationServer::Failure::ServerErrorHTML);
    logInAs("u-expert");
    auto uploader = queued("排队中", 0);
    uploader->maximumRetryCount = 1;
    int failures = 0;
    uploader->failure = [&failures](const auto&) { ++failures; };
    auto view = shown(uploader);
    // Not started yet: firstTry, not uploading.
    EXPECT_FALSE(view->retryRemoveView()->isHidden());
    EXPECT_TRUE(view->retryRemoveView()->retryButton()->isEnabled());
    EXPECT_TRUE(view->essenceIndicatorImageView()->isHidden());
    EXPECT_TRUE(view->commentButton()->isHidden());
    EXPECT_GT(view->userHeaderView()->avatarView()->headerImageView()->layer()->borderWidth(), 0);

    uploader->upload();  // the first try: firstTry and uploading
    view->updateUI();
    EXPECT_TRUE(view->retryRemoveView()->isHidden());
    ASSERT_TRUE(settle([&] { return failures == 1 && !uploader->uploading(); }, 30));
    view->updateUI();  // failed: shown, enabled
    EXPECT_FALSE(uploader->firstTry());
    EXPECT_FALSE(view->retryRemoveView()->isHidden());
    EXPECT_TRUE(view->retryRemoveView()->removeButton()->isEnabled());

    server.holdRoute("POST", routes.questionsPath());
    uploader->upload();  // a retry: shown, spinning, disabled
    view->updateUI();
    EXPECT_FALSE(view->retryRemoveView()->isHidden());
    EXPECT_FALSE(view->retryRemoveView()->retryButton()->isEnabled());
    server.releaseRoute("POST", routes.questionsPath());
    ASSERT_TRUE(settle([&] { return failures == 2; }, 30));

    logInAs("someone-else");
    view->updateUI();
    EXPECT_DOUBLE_EQ(view->userHeaderView()->avatarView()->headerImageView()->layer()->borderWidth(), 0);
    EXPECT_TRUE(expertWaitForStoreQueue());
}

TEST_F(ExpertQuestionView, TheHooksRunTheirBlocksAndATapBetweenPicturesIsTheViewsOwn) {
    auto view = shown(posted("问题", 3));
    auto items = std::make_shared<Items>(2);
    view->imagesCollectionView()->registerClass<UICollectionViewCell>("item");
    view->imagesCollectionView()->setDataSource(items);
    view->imagesCollectionView()->reloadData();
    view->layoutIfNeeded();

    int avatar = 0, authentication = 0;
    PlatformTouchSimulator::tap(view->userHeaderView());  // no block yet: nothing
    view->touchAvatarBlock = [&] { ++avatar; };
    view->touchAuthenticationIconBlock = [&] { ++authentication; };
    ASSERT_TRUE(PlatformTouchSimulator::tap(view->userHeaderView(), CGPointMake(2, 2)));
    view->userHeaderView()->authenticatedButtonTouched();
    EXPECT_EQ(avatar, 1);
    EXPECT_EQ(authentication, 1);

    const auto& css = ZUNExpertHelpStyleSheet::currentStyleSheet();
    const double I = css->questionImageSize();
    const CGRect strip = view->imagesCollectionView()->frame();
    const CGPoint onFirst = CGPointMake(strip.origin.x + I / 2, strip.origin.y + I / 2);
    const CGPoint betweenTheTwo =
        CGPointMake(strip.origin.x + I + css->lengthOfHorizontalSpacing2() / 2, strip.origin.y + I / 2);
    const CGPoint afterTheLast = CGPointMake(strip.origin.x + 3 * I, strip.origin.y + I / 2);
    EXPECT_NE(view->hitTest(onFirst, nullptr).get(), view.get());
    EXPECT_EQ(view->hitTest(betweenTheTwo, nullptr).get(), view.get());
    EXPECT_EQ(view->hitTest(afterTheLast, nullptr).get(), view.get());
}

}  // namespace
