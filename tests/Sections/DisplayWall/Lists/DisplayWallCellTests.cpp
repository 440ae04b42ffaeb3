// The wall photo row (heights from its frame, the simulated progress and its
// end on reuse), the head and its sort tabs, and the photo operation bar.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "FakeApplicationServer.h"
#include "General/Controls/ZUNActionButton.h"
#include "General/Controls/ZUNCommentButton.h"
#include "General/Controls/ZUNExpandableLabelView.h"
#include "General/Controls/ZUNLikeButton.h"
#include "General/Controls/ZUNTouchEffectDelayButton.h"
#include "General/Lists/Tabs/ZUNTabControl.h"
#include "General/StyleSheets/Areas/ZUNDisplayWallStyleSheet.h"
#include "General/Web/Share/ZUNShareButton.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UIProgressView.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/DisplayWall/Cells/ZUNDisplayTableViewCell.h"
#include "Sections/DisplayWall/Cells/ZUNDisplayWallHeadTableViewCell.h"
#include "Sections/DisplayWall/Lists/ZUNUploadsTableViewController.h"
#include "Sections/DisplayWall/OperationBar/ZUNOperationView.h"
#include "Sections/Shared/DisplayWall/Model/ZUNDisplayWallHeadModel.h"
#include "Sections/Shared/DisplayWall/Model/ZUNDisplayWallModels.h"

namespace {

class DisplayWallCellTest : public ApplicationServerTest {
protected:
    void TearDown() override {
        advance(5.0);
        ApplicationServerTest::TearDown();
    }
    static std::shared_ptr<ZUNDisplayModel> photo(std::uint64_t status,
                                                  std::optional<std::string> desc = std::nullopt) {
        auto model = std::make_shared<ZUNDisplayModel>();
        model->identifier = status == 0 ? Json("p1") : Json();
        model->pictureDescription = std::move(desc);
        model->status = status;
        model->wallEndTime = 4102444800;
        model->time = 1500000000;
        return model;
    }
    // The list's row frame for the model.
    static std::shared_ptr<ZUNDisplayModel> measured(std::shared_ptr<ZUNDisplayModel> model) {
        auto list = std::make_shared<ZUNUploadsTableViewController>();
        list->setupData();
        return list->calculateFrameOfTextViewAndCell(model);
    }
};

TEST_F(DisplayWallCellTest, RowHeightsComeFromTheDescription) {
    const auto& css = ZUNDisplayWallStyleSheet::currentStyleSheet();
    for (const std::optional<std::string>& none : {std::optional<std::string>(), std::optional<std::string>("")}) {
        auto model = measured(photo(0, none));
        EXPECT_DOUBLE_EQ(model->cellFrame->cellHeight, css->imageHeight() + css->noDescOtherPartHeight());
        EXPECT_DOUBLE_EQ(model->cellFrame->fullCellHeight, model->cellFrame->cellHeight);
        auto cell = ZUNDisplayTableViewCell::create();
        cell->setSelfView(model);
        EXPECT_TRUE(cell->labelView()->isHidden());
        EXPECT_TRUE(cell->lineView()->isHidden());
    }
    std::string longText;
    for (int i = 0; i < 40; ++i) longText += "很长的描述文字，一行又一行。";
    auto model = measured(photo(0, longText));
    const auto& frame = *model->cellFrame;
    EXPECT_LT(frame.textViewHeight, frame.fullTextViewHeight) << "collapsed to three lines";
    EXPECT_DOUBLE_EQ(frame.cellHeight, frame.textViewHeight + css->imageHeight() + css->haveDescOtherPartHeight());
    EXPECT_DOUBLE_EQ(frame.rowHeight(), frame.cellHeight);
    model->cellFrame->displayMode = 1;
    EXPECT_DOUBLE_EQ(frame.rowHeight(), frame.fullCellHeight);
    auto shortModel = measured(photo(0, "两行\n的描述"));
    EXPECT_DOUBLE_EQ(shortModel->cellFrame->textViewHeight, shortModel->cellFrame->fullTextViewHeight);
}

TEST_F(DisplayWallCellTest, TheSendStateDecidesTheVeil) {
    struct Case {
        std::uint64_t status;
        bool veil, spinner, bar, buttons;
    };
    const Case cases[] = {{0, false, false, false, false}, {1, true, true, true, false}, {2, true, false, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        auto cell = ZUNDisplayTableViewCell::create();
        cell->setSelfView(measured(photo(c.status)));
        EXPECT_EQ(!cell->maskView()->isHidden(), c.veil);
        EXPECT_EQ(!cell->activityIndicator()->isHidden(), c.spinner);
        EXPECT_EQ(!cell->progressView()->isHidden(), c.bar);
        EXPECT_EQ(!cell->sendAndCancelView()->isHidden(), c.buttons);
    }
    // Another state leaves the views as they were.
    auto cell = ZUNDisplayTableViewCell::create();
    cell->setSelfView(measured(photo(2)));
    cell->setSelfView(measured(photo(7)));
    EXPECT_FALSE(cell->sendAndCancelView()->isHidden());
}

TEST_F(DisplayWallCellTest, TheBarRunsToItsFirstStopThenToTheEndBeforeThePhotoShows) {
    auto cell = ZUNDisplayTableViewCell::create();
    auto model = measured(photo(1));
    cell->setSelfView(model);
    const double stop = cell->firstSectionProgress();
    EXPECT_GE(stop, 0.2);
    EXPECT_LE(stop, 0.59 + 1e-9);
    int finished = 0;
    cell->refreshFinishBlock = [&finished] { ++finished; };
    model->status = 0;
    cell->refreshWhenSuccessOrFail(model);
    advance(0.35);
    EXPECT_NEAR(cell->progressView()->progress(), stop, 0.011);
    EXPECT_EQ(finished, 0);
    advance(0.4);  // within the pause
    EXPECT_EQ(finished, 0);
    EXPECT_FALSE(cell->maskView()->isHidden());
    advance(0.5);
    EXPECT_EQ(finished, 1);
    EXPECT_NEAR(cell->progressView()->progress(), 1.0, 0.011);
    EXPECT_TRUE(cell->maskView()->isHidden());
}

TEST_F(DisplayWallCellTest, AReusedCellStopsTheStepsOfThePhotoBefore) {
    auto cell = ZUNDisplayTableViewCell::create();
    auto sending = measured(photo(1));
    cell->setSelfView(sending);
    int finished = 0;
    cell->refreshFinishBlock = [&finished] { ++finished; };
    sending->status = 2;
    cell->refreshWhenSuccessOrFail(sending);  // waits for the first section
    advance(0.05);
    cell->prepareForReuse();
    cell->setSelfView(measured(photo(0)));
    const float shown = cell->progressView()->progress();
    advance(2.0);
    EXPECT_FLOAT_EQ(cell->progressView()->progress(), shown) << "no step of the old photo";
    EXPECT_TRUE(cell->sendAndCancelView()->isHidden()) << "the old failure step did not run";
    EXPECT_TRUE(cell->maskView()->isHidden());
    EXPECT_FALSE(cell->progressFinishBlock());
    EXPECT_EQ(finished, 0);
}

TEST_F(DisplayWallCellTest, LikesAreOfferedOnRunningWallsOnly) {
    struct Case {
        std::int64_t end;
        bool canNotBeLiked;
        bool enabled;
    };
    const Case cases[] = {
        {4102444800, false, true}, {4102444800, true, false}, {1000000000, false, false}, {0, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.end);
        auto model = photo(0);
        model->wallEndTime = c.end;
        model->canNotBeLiked = c.canNotBeLiked;
        auto cell = ZUNDisplayTableViewCell::create();
        cell->setSelfView(measured(model));
        EXPECT_EQ(cell->likeButton()->isEnabled(), c.enabled);
    }
}

TEST_F(DisplayWallCellTest, TheHeadCallsForTheRulesFromPosterAndTextLine) {
    auto activity = std::make_shared<ZUNActivityModel>();
    activity->title = "wall";
    activity->subTitle = "上传照片";
    activity->endTime = 4102444800;
    for (bool present : {false, true}) {
        SCOPED_TRACE(present);
        auto head = ZUNDisplayWallHeadTableViewCell::initWithFrame(CGRectMake(0, 0, 375, 300));
        int jumps = 0;
        head->toRuleDetail = [&jumps] { ++jumps; };
        head->setIsPresent(present);
        head->setActivityModel(activity);
        EXPECT_DOUBLE_EQ(head->frame().size.height, head->headModel()->cellHeight);
        EXPECT_DOUBLE_EQ(head->posterImageView()->frame().origin.y, present ? 0 : -64);
        EXPECT_FALSE(head->button()->isEnabled());
        head->imageButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
        head->bottomButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
        EXPECT_EQ(jumps, 2);
    }
    auto pushed = ZUNDisplayWallHeadTableViewCell::initWithFrame(CGRectMake(0, 0, 375, 300));
    pushed->setActivityModel(activity);
    auto presented = ZUNDisplayWallHeadTableViewCell::initWithFrame(CGRectMake(0, 0, 375, 300));
    presented->setIsPresent(true);
    presented->setActivityModel(activity);
    EXPECT_DOUBLE_EQ(presented->headModel()->cellHeight - pushed->headModel()->cellHeight, 64);

    auto header = ZUNDisplayHeaderView::initWithFrame(CGRectMake(0, 0, 375, 40));
    long chosen = -1;
    header->setRefreshDataWithHotOrNew([&chosen](long index) { chosen = index; });
    EXPECT_EQ(header->selectedIndex(), 0);
    header->tabControl()->indexChangeBlock(1);
    EXPECT_EQ(chosen, 1);
    header->setSelectedIndex(1);
    EXPECT_EQ(header->tabControl()->selectedSegmentIndex(), 1);
}

TEST_F(DisplayWallCellTest, TheOperationBarSplitsItsWidthIntoEqualSlots) {
    const double pixel = 1 / UIScreen::mainScreen()->scale();
    auto model = std::make_shared<ZUNCardCellOperationModel>();
    model->identifier = "p1";
    model->targetType = "wall-image";
    model->likeCount = 3;
    std::vector<std::string> tapped;
    std::vector<ZUNOperationView::Operation> operations;
    for (const char* name : {"like", "bookmark", "comment", "share"}) {
        operations.push_back([&tapped, name](const std::shared_ptr<UIButton>&) { tapped.push_back(name); });
    }
    auto bar =
        ZUNOperationView::initWithFrame(CGRectMake(0, 0, 320, 44), model, {"like", "bookmark", "comment", "share"},
                                        operations, {true, true, false, true}, 1);
    ASSERT_EQ(bar->buttons().size(), 4u);
    const double xs[] = {0, 80.25, 160.5, 240.75};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(bar->buttons()[i]->frame().origin.x, xs[i]);
        EXPECT_DOUBLE_EQ(bar->buttons()[i]->frame().size.width, 79.25);
        EXPECT_DOUBLE_EQ(bar->buttons()[i]->frame().size.height, 44);
        EXPECT_DOUBLE_EQ(bar->separators()[i]->frame().origin.x, xs[i] + 80.25);
        EXPECT_NEAR(bar->separators()[i]->frame().origin.y, 13.2, 1e-9);
        EXPECT_NEAR(bar->separators()[i]->frame().size.height, 17.6, 1e-9);
        EXPECT_DOUBLE_EQ(bar->separators()[i]->frame().size.width, pixel);
    }
    EXPECT_FALSE(bar->buttons()[2]->isEnabled()) << "its flag only";
    EXPECT_TRUE(bar->buttons()[3]->isEnabled());
    auto like = std::dynamic_pointer_cast<ZUNLikeButton>(bar->buttons()[0]);
    ASSERT_TRUE(like);
    EXPECT_EQ(like->identifier(), "p1");
    EXPECT_EQ(like->type(), "wall-image");
    auto share = std::dynamic_pointer_cast<ZUNShareButton>(bar->buttons()[3]);
    ASSERT_TRUE(share) << "any other type is the share button";
    EXPECT_EQ(share->style(), 1);

    bar->buttons()[3]->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(tapped, std::vector<std::string>{"share"});
    model->likeCount = 4;
    model->liked = true;
    model->commentCount = 7;
    bar->updateData();
    EXPECT_EQ(like->count(), 4u);
    EXPECT_TRUE(like->liked());
    EXPECT_EQ(std::dynamic_pointer_cast<ZUNCommentButton>(bar->buttons()[2])->commentCount(), 7u);

    auto single = ZUNOperationView::initWithFrame(CGRectMake(0, 0, 200, 44), model, {"comment"}, {}, {true}, 0);
    EXPECT_DOUBLE_EQ(single->buttons()[0]->frame().size.width, 200);
    EXPECT_DOUBLE_EQ(single->separators()[0]->frame().origin.x, 201);
}

}  // namespace
