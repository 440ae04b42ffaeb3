/*
 * Tests the message list and the page that a tapped message opens, with the messages coming from
 * the fake account. The list is loaded once by open() and again through its refresh control, and
 * each load is awaited by its running count before rows are read. An empty and a failed load both
 * end in the placeholder. The page test measures the HTML text itself and derives from that height
 * what the row, the label and the bubble should be.
 */
#include <gtest/gtest.h>

#include "PersonalCentreTestSupport.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UIRefreshControl.h"
#include "Sections/Recruitment/Foundation/Functions.h"
#include "Sections/Recruitment/Model/ApplicationObj.h"
#include "Sections/Recruitment/View/noDataTipsView.h"
#include "Sections/Recruitment/ViewController/messagesVC.h"

namespace {

// 2016-03-14 09:05 in the platform's device zone (UTC+8).
constexpr std::int64_t kMessageMarch14 = 1457917500000LL;

// Builds a record in the shape of the server's reply. The time is in milliseconds: 1457917500000
// is 01:05 UTC, which is 09:05 in UTC+8.
Json message(std::int64_t id, const std::string& position, const std::string& content, std::int64_t sendTime) {
    return {{"id", id}, {"positionName", position}, {"content", content}, {"sendTime", sendTime}, {"isRead", false}};
}

class RecruitmentMessagesTest : public PersonalCentreTest {
protected:
    // Shows the list and waits for its first answer, so callers start from a finished load.
    // Messages and routes must be set up before the call.
    void open() {
        list = std::make_shared<messagesVC>();
        show(list);
        ASSERT_TRUE(answered("message/list", 1));
        list->tableview()->layoutIfNeeded();
    }
    // Gives null when the row has no laid-out cell of this type, so callers check the result
    // before using it.
    std::shared_ptr<MessageCell> row(NSInteger index) const {
        return std::dynamic_pointer_cast<MessageCell>(
            list->tableview()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(index, 0)));
    }
    std::shared_ptr<messagesVC> list;
};

TEST_F(RecruitmentMessagesTest, TheListShowsThePlaceholderUntilMessagesCome) {
    account.setMessages({});
    open();
    // With no messages the list holds nothing at all, not an empty array.
    EXPECT_FALSE(list->messges());
    EXPECT_FALSE(list->noDataTips()->isHidden());
    account.setMessages({message(1, "原画师", "<p>面试通知</p>", kMessageMarch14), message(2, "客户端", "x", 0)});
    // Sending the control's event starts the same reload as a pull by the user.
    list->refreshControl()->sendActionsForControlEvents(UIControlEventValueChanged);
    ASSERT_TRUE(answered("message/list", 2));
    EXPECT_FALSE(list->refreshControl()->isRefreshing());
    ASSERT_TRUE(list->messges());
    EXPECT_EQ(list->messges()->size(), 2u);
    EXPECT_TRUE(list->noDataTips()->isHidden());
    list->tableview()->layoutIfNeeded();
    auto first = row(0);
    auto second = row(1);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->textLabel()->text(), "系统消息");
    EXPECT_EQ(first->detailTextLabel()->text(), "原画师");
    EXPECT_EQ(first->time()->text(), "03-14 09:05");
    EXPECT_EQ(second->time()->text(), "") << "a time of 0 shows nothing";
    // The line above the symbol belongs to the first row and the line below is checked on the
    // last.
    EXPECT_FALSE(first->topLine()->isHidden());
    EXPECT_TRUE(second->topLine()->isHidden());
    EXPECT_FALSE(second->bottomLine()->isHidden());
    EXPECT_EQ(first->imageView()->image(), UIImage::imageNamed("luyong"));
    EXPECT_EQ(list->tableview()->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0)).size.height, 70);

    // Two messages are on screen at this point, so the failure has to remove them and bring the
    // placeholder back.
    server.route("message/list", FakeRecruitmentServer::failure("忙"));
    list->refreshControl()->sendActionsForControlEvents(UIControlEventValueChanged);
    ASSERT_TRUE(answered("message/list", 3));
    EXPECT_FALSE(list->messges()) << "a failed load looks empty";
    EXPECT_FALSE(list->noDataTips()->isHidden());
    // The failure is silent: the placeholder is the one sign of it.
    EXPECT_FALSE(tip());
}

TEST_F(RecruitmentMessagesTest, AMessagePageFitsItsBubbleToTheText) {
    const std::string shortText = "<p>请于<b>3月14日</b>参加面试。</p>";
    // The run of 600 letters has no place to break, so it has to wrap inside the word; the second
    // paragraph adds another line.
    const std::string longText = "<p>" + std::string(40, 'x') + " " + std::string(600, 'y') + "</p><p>再见</p>";
    account.setMessages({message(1, "原画师", shortText, kMessageMarch14), message(2, "客户端", longText, 0)});
    open();
    for (NSInteger index = 0; index < 2; ++index) {
        SCOPED_TRACE(index);
        ASSERT_TRUE(list->tableview()->platformTapRowAtIndexPath(NSIndexPath::indexPathForRow(index, 0)));
        advance(1);
        auto page = std::dynamic_pointer_cast<messageVC>(navigation->topViewController());
        ASSERT_TRUE(page);
        EXPECT_EQ(page->title(), "消息详情");
        page->view()->layoutIfNeeded();
        page->tableView()->layoutIfNeeded();
        auto cell = std::dynamic_pointer_cast<ServiceMessageCell>(
            page->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
        ASSERT_TRUE(cell);
        cell->layoutIfNeeded();
        const double width = page->tableView()->bounds().size.width;
        const auto& content = *page->message()->content;
        // Measures with the same width and font as the cell. The 85 points are the 70 left of the
        // label and 15 right of it.
        const double text = Functions::sizeForHtmlString(content, width - 85, HRResource::share()->font).height;
        EXPECT_GT(text, 0);
        // The label starts at 45, so a row of text + 75 leaves 30 points below it.
        EXPECT_DOUBLE_EQ(page->tableView()->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)).size.height,
                         text + 75);
        EXPECT_EQ(cell->contentLabel()->frame(), CGRectMake(70, 45, width - 85, text));
        // A negative inset enlarges the rectangle: the bubble reaches 5 points past the label on
        // all sides, starting at (65, 40).
        EXPECT_EQ(cell->contentBackground()->frame(), CGRectInset(cell->contentLabel()->frame(), -5, -5));
        // The page shows the year, unlike the list's "03-14 09:05". A time of 0 gives an empty
        // text here too.
        EXPECT_EQ(cell->timeLabel()->text(), index == 0 ? "2016-03-14 09:05" : "");
        EXPECT_EQ(cell->portraitView()->image(), UIImage::imageNamed("luyong"));
        if (index == 0) {
            ASSERT_TRUE(cell->contentLabel()->attributedText());
            // The markup is gone and the bold part joins the rest without a gap.
            EXPECT_EQ(cell->contentLabel()->attributedText()->string(), "请于3月14日参加面试。");
        }
        // Going back puts the list on top again, so the next tap opens a page of its own.
        navigation->popViewControllerAnimated(false);
        advance(1);
    }
}

}  // namespace
