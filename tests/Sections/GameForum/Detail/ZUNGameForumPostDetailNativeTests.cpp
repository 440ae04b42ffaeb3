#include <gtest/gtest.h>

#include "GameForumPostDetailTestSupport.h"
#include "General/Controls/ZUNActionSheet.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "General/StyleSheets/Areas/ZUNGameForumStyleSheet.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/Foundation/PlatformClock.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Sections/GameForum/Comments/ZUNCommentViewControllerGameForumPostDataManager.h"
#include "Sections/GameForum/Detail/ZUNGameForumPostDetailMoreMenuManager.h"
#include "Sections/GameForum/Detail/ZUNGameForumPostDetailNativeViewController.h"
#include "Sections/GameForum/Model/ZUNGameForumPostDetailModel.h"
#include "Sections/Shared/Comments/View/ZUNCommentTableViewCell.h"
#include "Sections/Shared/Comments/ViewController/ZUNCommentViewController.h"
#include "Sections/Shared/Media/Player/ZUNMediaEntryControl.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

using NativeDetailPage = ZUNGameForumPostDetailNativeViewController;
using Manager = ZUNCommentViewControllerGameForumPostDataManager;

class PostDetailNative : public GameForumPostPageTest {
protected:
    std::shared_ptr<NativeDetailPage> open() {
        auto page = NativeDetailPage::initWithEntryParams(Json{{"thread_id", "p1"}});
        EXPECT_TRUE(page);
        if (!page) return nullptr;
        navigation->pushViewController(page, false);
        EXPECT_TRUE(settle([&] {
            return (page->model() && page->commentViewController() && manager(*page) &&
                    !forumRowsOf(table(*page), "New").empty()) ||
                   page->loadingView()->status() == ZUNLoadingView::Failed;
        }));
        return page;
    }
    static std::shared_ptr<Manager> manager(const NativeDetailPage& page) {
        return std::dynamic_pointer_cast<Manager>(page.commentViewController()->dataManager());
    }
    static ZUNCommentTableViewController& table(const NativeDetailPage& page) {
        return *page.commentViewController()->commentTableViewController();
    }
    // The comment of a row in a section.
    static std::shared_ptr<ZUNCommentModel> comment(const NativeDetailPage& page, const std::string& section,
                                                    std::size_t row) {
        auto items = table(page).dataInSection(section).value_or(ZUNCommentTableViewController::Items{});
        return row < items.size() ? std::dynamic_pointer_cast<ZUNCommentModel>(items[row]) : nullptr;
    }
    // Whose rows carry the accept button, in "Hot" and "New".
    static std::vector<std::string> acceptable(const NativeDetailPage& page) {
        std::vector<std::string> ids;
        for (const char* section : {"Hot", "New"})
            for (const auto& item : table(page).dataInSection(section).value_or(ZUNCommentTableViewController::Items{}))
                if (manager(page)->showAcceptButtonForData(item))
                    ids.push_back(std::dynamic_pointer_cast<ZUNCommentModel>(item)->identifier.value_or(""));
        return ids;
    }
    // A cell filled by the manager for a comment.
    static std::shared_ptr<ZUNCommentTableViewCell> cellFor(const NativeDetailPage& page,
                                                            const std::shared_ptr<ZUNCommentModel>& c) {
        auto cell = ZUNCommentTableViewCell::initWithStyle(UITableViewCellStyleDefault, std::string("test"));
        manager(page)->setupUIForCell(*cell, c);
        return cell;
    }
    static std::vector<std::string> moreMenuItems(const NativeDetailPage& page) {
        // The sheet's presentation and dismissal end on the clock.
        page.moreMenuManager()->showActionSheet();
        advance(1);
        runUntilIdle();
        auto titles = frontmostButtons();
        page.moreMenuManager()->actionSheet()->dismiss();
        advance(1);
        runUntilIdle();
        return titles;
    }
};

TEST_F(PostDetailNative, OpensOnlyForAThreadIdText) {
    for (const Json& params : {Json::object(), Json{{"thread_id", ""}}, Json{{"thread_id", 7}}, Json::array()})
        EXPECT_FALSE(NativeDetailPage::initWithEntryParams(params)) << params.dump();
    auto page = NativeDetailPage::initWithEntryParams(Json{{"thread_id", "p1"}});
    ASSERT_TRUE(page);
    EXPECT_EQ(page->postId(), "p1");
    EXPECT_EQ(page->title(), std::optional<std::string>("详情"));
}

// Images whose sizes the server left out are 0 × 0: they take no room and
// the page does not read past the size lists.
TEST_F(PostDetailNative, ImagesWithoutASizeTakeNoRoomAndClampedOnesAreMarkedLong) {
    post["images"] = Json::array({{{"url", "https://img.lantingmail.com/a.jpg"}, {"width", 100}, {"height", 1000}},
                                  {{"url", "https://img.lantingmail.com/b.jpg"}, {"width", 300}, {"height", 300}},
                                  {{"url", "https://img.lantingmail.com/c.jpg"}}});
    logIn("u-other");
    auto page = open();
    ASSERT_TRUE(page && page->model());
    const auto& controls = page->imageControls();
    ASSERT_EQ(controls.size(), 3u);
    const CGFloat width = 375 - 2 * ZUNGameForumStyleSheet::currentStyleSheet()->lengthOfGlobalLeftRightMargin();
    const CGFloat minimum = ZUNGameForumStyleSheet::currentStyleSheet()->postDetailMinimumWHRatio();
    EXPECT_DOUBLE_EQ(controls[0]->frame().size.width, width);
    EXPECT_DOUBLE_EQ(controls[0]->frame().size.height, width / minimum);
    EXPECT_FALSE(page->clipTagViews()[0]->isHidden());
    EXPECT_DOUBLE_EQ(controls[1]->frame().size.height, width);
    EXPECT_TRUE(page->clipTagViews()[1]->isHidden());
    EXPECT_EQ(controls[2]->frame().size.width, 0);
    EXPECT_EQ(controls[2]->frame().size.height, 0);
    EXPECT_TRUE(page->clipTagViews()[2]->isHidden());
}

// The reward tip at the times around the end of an open reward, and the
// ended reward whatever the time.
TEST_F(PostDetailNative, TheRewardTipCountsDownAnOpenRewardAndSaysWhenItEnded) {
    logIn("u-other");
    auto page = open();
    ASSERT_TRUE(page && page->model());
    struct Case {
        double secondsBeforeEnd;
        std::string text;
    };
    const Case cases[] = {{90 * 60, "悬赏10朵鲜花  1小时后结束"},
                          {59 * 60 + 59, "悬赏10朵鲜花  59分钟后结束"},
                          {30, "悬赏10朵鲜花  悬赏即将结束"},
                          {-30, "悬赏10朵鲜花  悬赏即将结束"},
                          {-61, "悬赏10朵鲜花  "}};
    for (const auto& c : cases) {
        PlatformClock::setWallTime(1000 + 86400 - c.secondsBeforeEnd);
        page->updateRewardTip();
        EXPECT_EQ(page->tipLabel()->attributedText()->string(), c.text) << c.secondsBeforeEnd;
    }
    page->model()->setRewardTypeString(std::string("timeout"));
    page->updateRewardTip();
    EXPECT_EQ(page->tipLabel()->attributedText()->string(), "悬赏结束");
}

// The reward line is as tall as its icon; the icon is at least as tall as
// the tip's line, so the tip's text is not cut, open or ended.
TEST_F(PostDetailNative, TheRewardLineHoldsTheTipsText) {
    logIn("u-other");
    auto page = open();
    ASSERT_TRUE(page && page->model());
    for (const char* type : {"", "timeout"}) {
        SCOPED_TRACE(type);
        if (*type) page->model()->setRewardTypeString(std::string(type));
        page->updateRewardTip();
        page->updateLayout();
        const auto tip = page->tipLabel();
        ASSERT_FALSE(tip->isHidden());
        const CGSize text = tip->sizeThatFits(CGSizeMake(tip->frame().size.width, 0));
        ASSERT_GT(text.height, 0);
        EXPECT_GE(tip->frame().size.height, text.height);
        EXPECT_EQ(tip->frame().size.height, page->rewardIconImageView()->frame().size.height);
        EXPECT_EQ(tip->frame().origin.y, page->rewardIconImageView()->frame().origin.y);
    }
}

// The author accepts c1: it moves to "最佳", leaves "Hot" and "New", every
// accept button goes, the tip says the reward ended, the lists hear of it,
// and the answer can no longer be deleted, not even where c3 quotes it.
TEST_F(PostDetailNative, AnAcceptedAnswerMovesToBestAndCanNoLongerBeDeleted) {
    server.answer("PUT", "/comments/forum-thread/p1/accept/c1",
                  Json{{"status", "ok"},
                       {"comment_accepted",
                        {{"comment", forumCommentJSON("c1", "u-other")}, {"tip", "已采纳"}, {"reward_type", "user"}}}});
    logIn("u-author");
    auto page = open();
    ASSERT_TRUE(page && page->model());
    ASSERT_TRUE(manager(*page)->rewardPost());
    EXPECT_EQ(acceptable(*page), (std::vector<std::string>{"c1", "c3"}));  // not the author's own
    EXPECT_TRUE(cellFor(*page, comment(*page, "New", 0))->canDelete());
    notices->notices.clear();

    manager(*page)->acceptModel(comment(*page, "New", 0));
    runUntilIdle();
    EXPECT_EQ(PlatformAlertRecorder::frontmostAlert()->alertRecord().message,
              std::optional<std::string>("是否采纳为最佳评论？"));
    ASSERT_TRUE(tapAlertButton("确定"));
    ASSERT_TRUE(settle([&] { return !manager(*page)->isAccepting(); }));

    EXPECT_EQ(forumRowsOf(table(*page), "Accepted"), std::vector<std::string>{"c1"});
    EXPECT_EQ(forumRowsOf(table(*page), "New"), (std::vector<std::string>{"c2", "c3"}));
    EXPECT_TRUE(forumRowsOf(table(*page), "Hot").empty());
    EXPECT_TRUE(acceptable(*page).empty());
    EXPECT_EQ(ZUNProgressHUD::currentStatus(), std::optional<std::string>("采纳成功，送出10朵鲜花"));
    EXPECT_EQ(page->tipLabel()->attributedText()->string(), "悬赏结束");
    EXPECT_EQ(page->model()->rewardType, ZUNGameForumPostRewardTypeUser);
    const auto changed = notices->named(ZUNGameForumPostModelAcceptedCommentChangedNotificationName);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0], (Json{{ZUNGameForumPostModelNotificationRewardTypeKey, "user"},
                                {ZUNGameForumPostModelNotificationPostIdKey, "p1"}}));
    EXPECT_FALSE(cellFor(*page, comment(*page, "Accepted", 0))->canDelete());
    auto quoting = cellFor(*page, comment(*page, "New", 1));
    EXPECT_TRUE(quoting->canDelete());
    EXPECT_FALSE(quoting->canDeleteParent());
}

// Refusals inside HTTP 200 are the server's word: the message shows and the
// answer, the buttons and the post stay as they were. Other failures say
// "采纳失败".
TEST_F(PostDetailNative, ARefusedOrFailedAcceptChangesNothing) {
    struct Case {
        const char* name;
        bool refusal;
        std::string shown;
    };
    const Case cases[] = {{"refused", true, "已过期"}, {"failed", false, "采纳失败"}};
    logIn("u-author");
    auto page = open();
    ASSERT_TRUE(page && page->model());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        notices->notices.clear();
        if (c.refusal) {
            server.answer("PUT", "/comments/forum-thread/p1/accept/c1",
                          Json{{"status", "expired"},
                               {"message", "已过期"},
                               {"comment_accepted", {{"comment", forumCommentJSON("c1", "u-other")}}}});
        } else {
            server.setFailure("PUT", "/comments/forum-thread/p1/accept/c1",
                              FakeApplicationServer::Failure::ServerErrorHTML);
        }
        manager(*page)->sendAccept(comment(*page, "New", 0));
        ASSERT_TRUE(settle([&] { return !manager(*page)->isAccepting(); }));
        EXPECT_EQ(ZUNProgressHUD::currentStatus(), std::optional<std::string>(c.shown));
        EXPECT_TRUE(forumRowsOf(table(*page), "Accepted").empty());
        EXPECT_EQ(forumRowsOf(table(*page), "New"), (std::vector<std::string>{"c1", "c2", "c3"}));
        EXPECT_EQ(acceptable(*page), (std::vector<std::string>{"c1", "c3"}));
        EXPECT_EQ(page->model()->rewardType, ZUNGameForumPostRewardTypeOpen);
        EXPECT_TRUE(notices->named(ZUNGameForumPostModelAcceptedCommentChangedNotificationName).empty());
    }
}

// Only the logged-in author of a reward post without an answer sees accept
// buttons; a post without "comment_accepted" is no reward post.
TEST_F(PostDetailNative, OnlyTheAuthorOfAnOpenRewardPostMayAccept) {
    struct Case {
        const char* user;
        Json accepted;
        std::vector<std::string> buttons;
    };
    const Case cases[] = {
        {"u-author", Json{{"tip", "t"}}, {"c1", "c3"}},
        {"u-other", Json{{"tip", "t"}}, {}},
        {"", Json{{"tip", "t"}}, {}},
        {"u-author", Json(), {}},
        {"u-author", Json{{"comment", forumCommentJSON("c9", "u-other")}}, {}},
    };
    comments = Json::array(
        {forumCommentJSON("c1", "u-other"), forumCommentJSON("c2", "u-author"), forumCommentJSON("c3", "u-third")});
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.user) + " " + c.accepted.dump());
        if (*c.user) {
            logIn(c.user);
        } else {
            ZUNLoginManager::manager()->setCurrentUser(nullptr);
            ZUNUserInfoManager::manager()->notifyUserInfoDidChangeWithUserInfo(nullptr);
        }
        accepted = c.accepted;
        auto page = open();
        ASSERT_TRUE(page && page->model());
        EXPECT_EQ(acceptable(*page), c.buttons);
        navigation->popViewControllerAnimated(false);
        runUntilIdle();
    }
}

// The share button comes from the post's "share_data"; the more menu offers
// what the user's rights allow.
TEST_F(PostDetailNative, TheBarOffersShareAndTheMoreMenuByRights) {
    post["share_data"] = Json{{"title", "求助"}, {"url", "https://h5.lantingmail.com/t/p1"}};
    post["reward_flower_count"] = 0;
    post["tags"] = Json::array({"top"});
    struct Case {
        const char* user;
        Json perm;
        std::vector<std::string> items;
    };
    const Case cases[] = {
        {"u-author", Json::array(), {"删除", "取消"}},
        {"u-other", Json::array(), {"举报", "取消"}},
        {"u-vice", Json::array({{{"game_id", "g1"}, {"level", "junior"}}}), {"屏蔽", "举报", "取消"}},
        {"u-admin", Json::array({{{"game_id", "g1"}, {"level", "senior"}}}), {"加精", "屏蔽", "举报", "取消"}},
        {"u-elsewhere", Json::array({{{"game_id", "g2"}, {"level", "senior"}}}), {"举报", "取消"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user);
        logIn(c.user, c.perm);
        auto page = open();
        ASSERT_TRUE(page && page->model() && page->moreMenuManager());
        const auto& items = page->navigationItem()->rightBarButtonItems();
        ASSERT_EQ(items.size(), 2u);  // more, then share
        EXPECT_EQ(items.front(), page->moreMenuManager()->dotBarButtonItem());
        EXPECT_EQ(moreMenuItems(*page), c.items);
        navigation->popViewControllerAnimated(false);
        runUntilIdle();
    }
}

// An admin's tag changes the post only when the server agrees; "屏蔽" then
// leaves the page. A refusal inside HTTP 200 shows the server's message and
// changes nothing, and the page stays.
TEST_F(PostDetailNative, TagsApplyOnlyWhenTheServerAgrees) {
    logIn("u-admin", Json::array({{{"game_id", "g1"}, {"level", "senior"}}}));
    server.answer("PUT", "/tagging/top/forum-thread/p1", Json{{"status", "no right"}, {"message", "没有权限"}});
    server.answer("PUT", "/tagging/featured/forum-thread/p1", Json{{"status", "ok"}});
    server.answer("PUT", "/tagging/block/forum-thread/p1", Json{{"status", "no right"}, {"message", "没有权限"}});
    auto page = open();
    ASSERT_TRUE(page && page->moreMenuManager());
    auto menu = page->moreMenuManager();
    notices->notices.clear();

    for (const auto& [tag, title, goBack] : {std::tuple{"top", "置顶", false}, std::tuple{"block", "屏蔽", true}}) {
        menu->tagPost(tag, title, goBack);
        ASSERT_TRUE(settle([&] { return !menu->isSending(); }));
        EXPECT_EQ(ZUNProgressHUD::currentStatus(), std::optional<std::string>("没有权限"));
        EXPECT_FALSE(page->model()->hasTag(tag));
        EXPECT_EQ(navigation->topViewController(), page);
    }
    EXPECT_TRUE(page->tagViews().empty());
    EXPECT_TRUE(notices->named(ZUNGameForumPostModelTaggedNotificationName).empty());

    menu->tagPost("featured", "加精", false);
    ASSERT_TRUE(settle([&] { return !menu->isSending(); }));
    EXPECT_TRUE(page->model()->hasTag("featured"));
    EXPECT_EQ(page->tagViews().size(), 1u);
    EXPECT_EQ(navigation->topViewController(), page);
    EXPECT_EQ(notices->named(ZUNGameForumPostModelTaggedNotificationName),
              std::vector<Json>{Json({{ZUNGameForumPostModelNotificationPostIdKey, "p1"},
                                      {ZUNGameForumPostModelNotificationTagKey, "featured"}})});

    server.answer("PUT", "/tagging/block/forum-thread/p1", Json{{"status", "ok"}});
    menu->tagPost("block", "屏蔽", true);
    ASSERT_TRUE(settle([&] { return !menu->isSending(); }));
    EXPECT_NE(navigation->topViewController(), page);
    EXPECT_TRUE(page->model()->hasTag("block"));
}

// Deleting waits for the server: a refusal or failure keeps the page and the
// post in every list; only a deletion the server made tells the lists and
// leaves.
TEST_F(PostDetailNative, DeletingWaitsForTheServer) {
    post["reward_flower_count"] = 0;
    logIn("u-author");
    struct Case {
        const char* name;
        Json answer;
        bool fails;
        std::optional<std::string> shown;
        bool deleted;
    };
    const Case cases[] = {
        {"refused", Json{{"status", "forbidden"}, {"message", "不能删除"}}, false, "不能删除", false},
        {"failed", Json(), true, "删除失败", false},
        {"deleted", Json{{"status", "ok"}}, false, std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        notices->notices.clear();
        if (c.fails) {
            server.setFailure("DELETE", "/forums/mine/threads/p1", FakeApplicationServer::Failure::ServerErrorHTML);
        } else {
            server.setFailure("DELETE", "/forums/mine/threads/p1", FakeApplicationServer::Failure::None);
            server.answer("DELETE", "/forums/mine/threads/p1", c.answer);
        }
        auto page = open();
        ASSERT_TRUE(page && page->moreMenuManager());
        auto menu = page->moreMenuManager();
        advance(1);  // the page's own transition has ended
        runUntilIdle();
        menu->confirmDelete();
        runUntilIdle();
        ASSERT_TRUE(tapAlertButton("确定")) << ::testing::PrintToString(frontmostButtons());
        EXPECT_EQ(navigation->topViewController(), page);  // not before the answer
        EXPECT_TRUE(notices->named(ZUNGameForumPostModelDeletedNotificationName).empty());
        ASSERT_TRUE(settle([&] { return !menu->isSending(); }));
        if (c.shown) {
            EXPECT_EQ(ZUNProgressHUD::currentStatus(), c.shown);
        }
        EXPECT_EQ(navigation->topViewController() != page, c.deleted);
        EXPECT_EQ(notices->named(ZUNGameForumPostModelDeletedNotificationName).size(), c.deleted ? 1u : 0u);
        if (!c.deleted) {
            navigation->popViewControllerAnimated(false);
            runUntilIdle();
        }
    }
}

}  // namespace
