#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/PlatformScrollDragSimulator.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIRefreshControl.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITableViewCell.h"
#include "Platform/UIKit/UITableViewController.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"

namespace {

// Thirty rows; logs the scroll view's calls, once per kind in a row.
class RefreshTableLog : public UITableViewDataSource, public UITableViewDelegate {
public:
    explicit RefreshTableLog(std::shared_ptr<std::vector<std::string>> log) : log_(std::move(log)) {}
    NSInteger numberOfRowsInSection(UITableView&, NSInteger) override { return 30; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView&, NSIndexPath) override {
        return std::make_shared<UITableViewCell>(UITableViewCellStyleDefault, "cell");
    }
    void scrollViewDidScroll(UIScrollView&) override { add("didScroll"); }
    void scrollViewWillBeginDragging(UIScrollView&) override { add("willBeginDragging"); }
    void scrollViewWillEndDragging(UIScrollView&, CGPoint, CGPoint*) override { add("willEndDragging"); }
    void scrollViewDidEndDragging(UIScrollView&, bool decelerate) override {
        add(decelerate ? "didEndDragging decelerate" : "didEndDragging");
    }
    void scrollViewWillBeginDecelerating(UIScrollView&) override { add("willBeginDecelerating"); }
    void scrollViewDidEndDecelerating(UIScrollView&) override { add("didEndDecelerating"); }
    void scrollViewDidEndScrollingAnimation(UIScrollView&) override { add("didEndScrollingAnimation"); }

private:
    void add(const std::string& call) {
        if (log_->empty() || log_->back() != call) log_->push_back(call);
    }
    std::shared_ptr<std::vector<std::string>> log_;
};

class RefreshControls : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        table->setDataSource(rows);
        table->setDelegate(rows);
        table->setContentInset(UIEdgeInsetsMake(64, 0, 0, 0));
        table->setContentOffset(CGPointMake(0, -64));
        window->addSubview(table);
        window->makeKeyAndVisible();
        table->addSubview(refresh);
        refresh->addTarget(
            nullptr,
            [this](const auto& sender) {
                log->push_back(
                    std::string("valueChanged") +
                    (std::static_pointer_cast<UIRefreshControl>(sender)->isRefreshing() ? " refreshing" : ""));
            },
            UIControlEventValueChanged);
        runUntilIdle();
        log->clear();
    }
    // A finger pulling the content down by dy points of finger travel.
    void pull(double dy) {
        PlatformScrollDragSimulator drag(table);
        drag.begin();
        drag.moveBy(CGVectorMake(0, dy), 0.5);
        drag.release();
    }
    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<RefreshTableLog> rows = std::make_shared<RefreshTableLog>(log);
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>();
    std::shared_ptr<UITableView> table = std::make_shared<UITableView>(CGRectMake(0, 0, 375, 667));
    std::shared_ptr<UIRefreshControl> refresh = std::make_shared<UIRefreshControl>();
};

TEST_F(RefreshControls, PullingPastTheThresholdRefreshesUntilEndRefreshingInTheDevicesOrder) {
    EXPECT_EQ(refresh->frame(), CGRectMake(0, -UIRefreshControl::kHeight, 375, UIRefreshControl::kHeight));

    // Past the top edge the content moves half as far as the finger: 100
    // points of finger travel pull it 50, short of the threshold.
    pull(100);
    advance(1);
    EXPECT_FALSE(refresh->isRefreshing());
    EXPECT_EQ(table->contentOffset().y, -64);
    log->clear();

    pull(2 * UIRefreshControl::kTriggerDistance + 40);
    EXPECT_TRUE(refresh->isRefreshing());
    EXPECT_EQ(table->contentInset().top, 64 + UIRefreshControl::kHeight);
    advance(1);
    // The content comes to rest with the control in view.
    EXPECT_EQ(table->contentOffset().y, -64 - UIRefreshControl::kHeight);
    EXPECT_EQ(*log, (std::vector<std::string>{"willBeginDragging", "didScroll", "valueChanged refreshing", "didScroll",
                                              "willEndDragging", "didEndDragging decelerate", "willBeginDecelerating",
                                              "didScroll", "didEndDecelerating"}));
    log->clear();

    // Pulling again while it refreshes sends nothing.
    pull(300);
    advance(1);
    EXPECT_EQ(std::count(log->begin(), log->end(), "valueChanged refreshing"), 0);

    refresh->endRefreshing();
    EXPECT_FALSE(refresh->isRefreshing());
    EXPECT_EQ(table->contentInset().top, 64);
    advance(0.5);
    EXPECT_EQ(table->contentOffset().y, -64);
    EXPECT_EQ(log->back(), "didEndScrollingAnimation");
    log->clear();

    // A finger on the table through its pan does the same.
    PlatformTouchSimulator finger(window);
    finger.down(CGPointMake(180, 200));
    for (int step = 1; step <= 20; ++step) {
        advance(0.02);
        finger.move(CGPointMake(180, 200 + step * 15));
    }
    EXPECT_TRUE(refresh->isRefreshing());
    finger.up();
    advance(1);
    EXPECT_EQ(table->contentOffset().y, -64 - UIRefreshControl::kHeight);
    EXPECT_EQ(std::count(log->begin(), log->end(), "valueChanged refreshing"), 1);
}

TEST_F(RefreshControls, BeginRefreshingFromCodeSendsNothingAndDoesNotScroll) {
    refresh->beginRefreshing();
    EXPECT_TRUE(refresh->isRefreshing());
    EXPECT_EQ(table->contentInset().top, 64 + UIRefreshControl::kHeight);
    EXPECT_EQ(table->contentOffset().y, -64);
    refresh->endRefreshing();
    refresh->endRefreshing();  // twice: the inset is taken back once
    EXPECT_EQ(table->contentInset().top, 64);
    EXPECT_TRUE(log->empty());

    // A table controller's refresh control sits in its table.
    auto controller = std::make_shared<UITableViewController>();
    auto control = std::make_shared<UIRefreshControl>();
    controller->setRefreshControl(control);
    EXPECT_EQ(control->superview(), controller->tableView());
    controller->setRefreshControl(nullptr);
    EXPECT_EQ(control->superview(), nullptr);
}

}  // namespace
