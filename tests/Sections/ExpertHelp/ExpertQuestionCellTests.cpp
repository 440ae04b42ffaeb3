#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ExpertHelpTestSupport.h"
#include "FakeApplicationServer.h"
#include "FakeExpertHelpRoutes.h"
#include "General/Controls/ZUNRetryRemoveToolbarView.h"
#include "General/Media/DQGIFImageView.h"
#include "General/StyleSheets/Areas/ZUNExpertHelpStyleSheet.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/NSRunLoop.h"
#include "Platform/UIKit/NSLayoutConstraint.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/Shared/ExpertHelp/Model/ZUNExpertHelpQuestionSnapshotModel.h"
#include "Sections/Shared/ExpertHelp/Upload/ZUNExpertHelpQuestionUploader.h"
#include "Sections/Shared/ExpertHelp/View/ZUNExpertHelpQuestionView.h"
#include "Sections/Shared/ExpertHelp/View/ZUNExpertHelpTableViewCell.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

const std::string kPrefix = ZUNExpertHelpTableViewCell::kExpertTagPrefix;

Json answerJSON(const std::string& content, int images, bool withUser = true) {
    Json answer{{"_id", "c1"}, {"content", content}, {"images", Json::array()}};
    for (int i = 0; i < images; ++i) answer["images"].push_back("https://img.example.com/a" + std::to_string(i));
    if (withUser) answer["user"] = {{"_id", "u-expert"}, {"nickname", "E"}};
    return answer;
}

std::shared_ptr<ZUNExpertHelpQuestionSnapshotModel> postedWithAnswer(Json answer, bool withExpert = true) {
    Json question{{"_id", "q1"},      {"expert_help_id", "h1"}, {"content", "问题"}, {"user", {{"_id", "u-asker"}}},
                  {"answer", answer}, {"comment_count", 1}};
    if (withExpert) question["expert"] = {{"_id", "u-expert"}};
    return ZUNExpertHelpQuestionSnapshotModel::modelFromJSON(question);
}

class ExpertQuestionCell : public ApplicationServerTest {
protected:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        window->makeKeyAndVisible();
    }
    std::shared_ptr<ZUNExpertHelpTableViewCell> filled(const std::shared_ptr<NSObject>& data, double height = 400) {
        auto cell =
            std::make_shared<ZUNExpertHelpTableViewCell>(UITableViewCellStyleDefault, "ZUNExpertHelpTableViewCell");
        cell->setFrame(CGRectMake(0, 0, 375, height));
        window->addSubview(cell);
        cell->updateInfo(data, "专家");
        cell->updateConstraintsIfNeeded();
        cell->layoutIfNeeded();
        return cell;
    }
    std::shared_ptr<UIWindow> window;
};

TEST_F(ExpertQuestionCell, EachFormShowsItsPartsAndLook) {
    const auto& expertSheet = ZUNExpertHelpStyleSheet::currentStyleSheet();
    std::vector<std::shared_ptr<ZUNImageUploader>> none;
    auto uploader = ZUNExpertHelpQuestionUploader::uploaderWithExpertHelpId("h1", "排队", "u-asker", none, -1);
    struct Case {
        const char* name;
        std::shared_ptr<NSObject> data;
        bool answerPart;
        bool tag;
        bool strip;
        std::string answerText;
        bool selectable;
    };
    const Case cases[] = {
        {"answered by the expert, with pictures", postedWithAnswer(answerJSON("  回答\n\n\n第二行 ", 2)), true, true,
         true, kPrefix + "回答\n第二行", true},
        {"answered, no expert: no tag, no prefix", postedWithAnswer(answerJSON("回答", 0), false), true, false, false,
         "回答", true},
        {"no answer user yet", postedWithAnswer(answerJSON("", 0, false)), false, true, false, kPrefix, true},
        {"queued", uploader, false, false, false, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto cell = filled(c.data);
        EXPECT_EQ(!cell->answerView()->isHidden(), c.answerPart);
        if (c.answerPart) {
            EXPECT_EQ(!cell->expertLabel()->isHidden(), c.tag);
            EXPECT_EQ(cell->detailLabel()->text().value_or(""), c.answerText);
            EXPECT_EQ(cell->showImages(), c.strip);
            const CGRect strip = cell->answerImagesCollectionView()->frame();
            const CGRect text = cell->detailLabel()->frame();
            EXPECT_DOUBLE_EQ(strip.size.height, c.strip ? expertSheet->questionImageSize() : 0);
            EXPECT_DOUBLE_EQ(strip.origin.y - CGRectGetMaxY(text),
                             c.strip ? expertSheet->lengthOfVerticalSpacing1() : 0);
            // The tag and the text start at one point.
            EXPECT_DOUBLE_EQ(cell->expertLabel()->frame().origin.x, text.origin.x);
            EXPECT_DOUBLE_EQ(cell->expertLabel()->frame().origin.y, text.origin.y);
            EXPECT_EQ(cell->expertLabel()->text().value_or(""), "专家");
        }
        cell->setHighlighted(true, false);
        EXPECT_EQ(cell->isHighlighted(), c.selectable);
        cell->setSelected(true, false);
        EXPECT_EQ(cell->isSelected(), c.selectable);
        cell->removeFromSuperview();
    }
}

TEST_F(ExpertQuestionCell, LengthsFollowTheScreenUnscaledAndTheAnswerStopsAtThreeLines) {
    const double W = UIScreen::mainScreen()->bounds().size.width;
    std::string longAnswer;
    for (int i = 0; i < 40; ++i) longAnswer += "很长的回答";
    auto cell = filled(postedWithAnswer(answerJSON(longAnswer, 0)));
    // The layout snaps frames to whole points; the constraints keep the exact lengths.
    auto constant = [](const std::shared_ptr<UIView>& view, NSLayoutAttribute attribute) {
        for (const auto& constraint : ConstraintBuilder::installedConstraints(view))
            if (constraint->firstAttribute() == attribute && !constraint->secondItem()) return constraint->constant();
        return -1.0;
    };
    EXPECT_DOUBLE_EQ(constant(cell->expertLabel(), NSLayoutAttributeWidth), W * 80 / 720);
    EXPECT_DOUBLE_EQ(constant(cell->expertLabel(), NSLayoutAttributeHeight), W * 34 / 720);
    EXPECT_DOUBLE_EQ(constant(cell->bottomView(), NSLayoutAttributeHeight), W * 33 / 720);
    EXPECT_NEAR(cell->expertLabel()->frame().size.width, W * 80 / 720, 0.5);
    EXPECT_NEAR(CGRectGetMaxY(cell->bottomView()->frame()), cell->contentView()->bounds().size.height, 1e-9);
    const double oneLine = cell->detailLabel()->font()->lineHeight();
    EXPECT_EQ(cell->detailLabel()->numberOfLines(), 3);
    EXPECT_GT(cell->detailLabel()->frame().size.height, 2.5 * oneLine);
    EXPECT_LT(cell->detailLabel()->frame().size.height, 3.5 * oneLine);
}

TEST_F(ExpertQuestionCell, AQueuedRowsRetryStartsItsUploaderOnceWhileItRuns) {
    FakeExpertHelpRoutes routes(server, "h1", "http://127.0.0.1:1");
    server.setFailure("POST", routes.questionsPath(), FakeApplicationServer::Failure::ServerErrorHTML);
    std::vector<std::shared_ptr<ZUNImageUploader>> none;
    auto uploader = ZUNExpertHelpQuestionUploader::uploaderWithExpertHelpId("h1", "排队", "u-asker", none, -1);
    uploader->maximumRetryCount = 1;
    int failures = 0;
    uploader->failure = [&failures](const auto&) { ++failures; };
    auto cell = filled(uploader);
    server.holdRoute("POST", routes.questionsPath());  // the post stays under way until released
    cell->questionView()->retryRemoveView()->touchRetryButton();
    advance(0.5);  // the bar takes a tap 0.4 s after it lands
    EXPECT_TRUE(uploader->uploading());
    cell->questionView()->touchRetryButtonBlock();  // a second tap while it runs
    server.releaseRoute("POST", routes.questionsPath());
    ASSERT_TRUE(settle([&] { return !uploader->uploading(); }, 30));
    EXPECT_EQ(failures, 1);
    std::size_t posts = 0;
    for (const auto& request : server.requests())
        if (request.method == "POST" && request.path == routes.questionsPath()) ++posts;
    EXPECT_EQ(posts, 1u);
    EXPECT_TRUE(expertWaitForStoreQueue());
}

TEST_F(ExpertQuestionCell, TheRefreshingRowLoopsInEveryModeCentredAndNeverLooksPressed) {
    auto cell = std::make_shared<ZUNExpertHelpRoundCatTableViewCell>(UITableViewCellStyleDefault,
                                                                     "ZUNExpertHelpRoundCatTableViewCell");
    cell->setFrame(CGRectMake(0, 0, 375, 60));
    window->addSubview(cell);
    cell->layoutIfNeeded();
    const auto& cat = cell->roundCatImageView();
    EXPECT_GT(cat->frameCount(), 1u);
    EXPECT_TRUE(cat->isAnimating());
    EXPECT_EQ(cat->runLoopMode(), NSRunLoopCommonModes);
    EXPECT_EQ(cat->frame(), CGRectMake((375 - 24) / 2.0, (60 - 24) / 2.0, 24, 24));
    cell->setHighlighted(true, false);
    cell->setSelected(true, false);
    EXPECT_FALSE(cell->isHighlighted());
    EXPECT_FALSE(cell->isSelected());
}

}  // namespace
