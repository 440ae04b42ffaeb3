/*
 * Exercises the like, bookmark, comment, share and round like buttons against a scripted
 * application server. An action changes the button at once and sends its request; the answer is
 * handled later, so the tests wait with runUntil or settle before they look at completions,
 * notifications or undone states. The two kinds differ on refusal: a like button keeps its new
 * state, a bookmark button goes back. The fixture supplies a key window and a reachable network,
 * and lets running animations end before the base class tears down.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "FakeApplicationServer.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceResponseObject.h"
#include "General/Controls/ZUNActionButton.h"
#include "General/Controls/ZUNBookmarkButton.h"
#include "General/Controls/ZUNCommentButton.h"
#include "General/Controls/ZUNCycleLikeButton.h"
#include "General/Controls/ZUNExplosionBorderPlayer.h"
#include "General/Controls/ZUNLikeButton.h"
#include "NetworkReachabilityTestSupport.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/OpenGLES/PlatformGLContext.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIWindow.h"
#include "Support/HUD/ZUNProgressHUD.h"
#include "TestRequirements.h"

namespace {

class ZUNActionButtonTest : public ApplicationServerTest {
protected:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        window->makeKeyAndVisible();
        // Each test starts online, so the one that goes offline does not pass that state on to the
        // next.
        setReachable(true);
    }
    void TearDown() override {
        advance(5.0);  // the celebrations finish (each step holds its button)
        ApplicationServerTest::TearDown();
    }
    // ASSERT_TRUE returns from the function it stands in, which must return void. A failure
    // therefore leaves only this helper, and a test body that called it goes on with the failure
    // recorded.
    static void setReachable(bool reachable) { ASSERT_TRUE(setNetworkReachable(reachable)); }
    std::shared_ptr<UIWindow> window;
};

// Holds what the completion last reported. The call count lets a test tell the second answer from
// the first, and status stays nullopt when there is no response.
struct LikeCompletion {
    int calls = 0;
    bool liked = false;
    bool accepted = false;
    std::optional<std::string> status;
};

TEST_F(ZUNActionButtonTest, LikeTogglesAtOnceAndTellsTheServerWhichAccepts) {
    // Both directions use one path, built from the type and the identifier; the verb tells them
    // apart, PUT for a like and DELETE for taking it back.
    server.answer("PUT", "/likes/post/42", Json{{"status", "ok"}});
    server.answer("DELETE", "/likes/post/42", Json{{"status", "ok"}});
    // The second argument is the starting count. At 0 the title is a word, and from 1 on the
    // figure takes its place.
    auto button = ZUNLikeButton::initWithStyle(0, 0, false);
    EXPECT_EQ(button->titleForState(UIControlStateNormal), "点赞");
    button->setType("post");
    button->setIdentifier("42");
    LikeCompletion seen;
    // Writes into a local by reference, so the test has to stay in this scope until both answers
    // have come. The response may be null and is checked first.
    auto record = [&](bool liked, bool accepted, const std::shared_ptr<ZUNHTTPInterfaceResponseObject>& response) {
        ++seen.calls;
        seen.liked = liked;
        seen.accepted = accepted;
        seen.status = response ? response->status() : std::nullopt;
    };
    button->doActionWithCompletion(record);
    // Checked before any waiting: the count goes from 0 to 1 locally, without the server's answer.
    EXPECT_TRUE(button->liked());
    EXPECT_EQ(button->count(), 1u);
    EXPECT_EQ(button->titleForState(UIControlStateNormal), "1");
    ASSERT_TRUE(runUntil([&] { return seen.calls == 1; }));
    EXPECT_TRUE(seen.liked);
    EXPECT_TRUE(seen.accepted);

    // The same call now undoes the like. The completion reports the state after the action, so
    // liked is false while accepted is true.
    button->doActionWithCompletion(record);
    ASSERT_TRUE(runUntil([&] { return seen.calls == 2; }));
    EXPECT_FALSE(seen.liked);
    EXPECT_TRUE(seen.accepted);
    EXPECT_EQ(button->count(), 0u);
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "PUT");
    EXPECT_EQ(requests[0].path, "/likes/post/42");
    EXPECT_EQ(requests[1].method, "DELETE");
    EXPECT_TRUE(requests[0].accepted());

    // Unliking at 0 stays at 0.
    button->setLiked(true);
    // Liked was switched on by hand while the count was 0, so this toggle would take it to -1
    // without a lower limit.
    button->toggleWithAnimation(false);
    EXPECT_EQ(button->count(), 0u);
    EXPECT_EQ(button->titleForState(UIControlStateNormal), "点赞");
}

TEST_F(ZUNActionButtonTest, DeviceLimitShowsTheServersMessageAndReportsTheRefusal) {
    // A reply with a status other than ok counts as a refusal, although the request itself went
    // through.
    server.answer("PUT", "/likes/post/7", Json{{"status", "like device limit reached"}, {"message", "今天点赞太多了"}});
    auto button = ZUNLikeButton::initWithStyle(1, 10, false);
    button->setType("post");
    button->setIdentifier("7");
    LikeCompletion seen;
    button->doActionWithCompletion([&](bool liked, bool accepted, const auto& response) {
        ++seen.calls;
        seen.liked = liked;
        seen.accepted = accepted;
        seen.status = response->status();
    });
    ASSERT_TRUE(runUntil([&] { return seen.calls == 1; }));
    // The liked flag tells the button's new state, not the server's; only accepted shows that the
    // server said no.
    EXPECT_TRUE(seen.liked);
    EXPECT_FALSE(seen.accepted);
    EXPECT_EQ(seen.status, "like device limit reached");
    EXPECT_EQ(ZUNProgressHUD::currentKind(), ZUNProgressHUDKind::Error);
    // The HUD shows the message meant for the user, while the completion gets the status text.
    EXPECT_EQ(ZUNProgressHUD::currentStatus(), "今天点赞太多了");
    // The button keeps its new state: rolling back is the host's.
    EXPECT_TRUE(button->liked());
    // The starting 10 plus this like.
    EXPECT_EQ(button->count(), 11u);
}

TEST_F(ZUNActionButtonTest, OfflineActionsChangeNothingAndShowTheNoNetworkMessage) {
    setReachable(false);
    auto like = ZUNLikeButton::initWithStyle(0, 3, false);
    like->setType("post");
    like->setIdentifier("1");
    window->addSubview(like);
    int calls = 0;
    like->doActionWithCompletion([&](bool, bool, const auto&) { ++calls; });
    auto bookmark = ZUNBookmarkButton::initWithStyle(0, false);
    bookmark->setType("post");
    bookmark->setIdentifier("1");
    bookmark->doAction();
    // Runs the pending work and then a full second of animation, so that a late toggle, request or
    // bounce would show up in the checks below.
    runUntilIdle();
    advance(1.0);
    EXPECT_FALSE(like->liked());
    EXPECT_EQ(like->count(), 3u);
    EXPECT_FALSE(bookmark->bookmarked());
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_EQ(ZUNProgressHUD::currentStatus(), "最遥远的距离，就是没有网络");
    // The m11 entry is the layer's horizontal scale; 1 means that no bounce is in progress or left
    // over.
    EXPECT_NEAR(like->layer()->transform().m11, 1.0, 1e-6);
}

TEST_F(ZUNActionButtonTest, AcceptedBookmarkPostsTheNotification) {
    server.answer("PUT", "/bookmarks/article/9", Json{{"status", "ok"}});
    auto button = ZUNBookmarkButton::initWithStyle(0, false);
    button->setType("article");
    button->setIdentifier("9");
    std::vector<Json> posted;
    // The observer is added before the action, so the notification cannot be missed. It refers to
    // a local vector and must be removed before the test ends.
    auto token = NSNotificationCenter::defaultCenter()->addObserverForName(
        ZUNBookmarkDidChangeNotification, nullptr, nullptr,
        [&](const NSNotification& note) { posted.push_back(note.userInfo()); });
    button->doAction();
    EXPECT_TRUE(button->bookmarked());
    EXPECT_EQ(button->currentTitle(), "已收藏");
    ASSERT_TRUE(runUntil([&] { return !posted.empty(); }));
    // The user info names the bookmarked item and, for a bookmark being added, carries 1 as the
    // action.
    EXPECT_EQ(posted[0], (Json{{"ZUNBookmarkIdentify", "9"}, {"ZUNBookmarkAction", 1}}));
    NSNotificationCenter::defaultCenter()->removeObserver(token);
}

TEST_F(ZUNActionButtonTest, RefusedBookmarkGoesBackToTheStateTheServerKept) {
    server.answer("PUT", "/bookmarks/article/9", Json{{"status", "forbidden"}, {"message", "no"}});
    auto button = ZUNBookmarkButton::initWithStyle(2, false);
    button->setType("article");
    button->setIdentifier("9");
    int posted = 0;
    auto token = NSNotificationCenter::defaultCenter()->addObserverForName(ZUNBookmarkDidChangeNotification, nullptr,
                                                                           nullptr, [&](const auto&) { ++posted; });
    button->doAction();
    // The bookmark shows at once; the refusal has not been handled yet.
    EXPECT_TRUE(button->bookmarked());
    // Waits first for the request to reach the server and then for the refusal to take effect on
    // the button.
    ASSERT_TRUE(server.waitForRequests(1));
    ASSERT_TRUE(runUntil([&] { return !button->bookmarked(); }));
    EXPECT_EQ(posted, 0);

    // Transport failures leave the server's state too.
    server.setFailure(FakeApplicationServer::Failure::DropConnection);
    // The button is back at not bookmarked, so this sends another PUT. This time no reply arrives
    // to judge by, and the button must go back all the same.
    button->doAction();
    ASSERT_TRUE(runUntil([&] { return !button->bookmarked(); }));
    NSNotificationCenter::defaultCenter()->removeObserver(token);
}

TEST_F(ZUNActionButtonTest, ABookmarkAcceptedAfterItsButtonWentAwayPostsNothing) {
    server.answer("PUT", "/bookmarks/article/5", Json{{"status", "ok"}});
    int posted = 0;
    auto token = NSNotificationCenter::defaultCenter()->addObserverForName(ZUNBookmarkDidChangeNotification, nullptr,
                                                                           nullptr, [&](const auto&) { ++posted; });
    // Watches the button without keeping it alive.
    std::weak_ptr<ZUNBookmarkButton> weak;
    {
        auto button = ZUNBookmarkButton::initWithStyle(0, false);
        button->setType("article");
        button->setIdentifier("5");
        button->doAction();
        button->prepareForReuse();  // ends the bounce, which holds the button
        weak = button;
    }
    // Nothing else may own the button at this point: the request still under way must not hold it.
    EXPECT_TRUE(weak.expired());
    ASSERT_TRUE(server.waitForRequests(1));
    ASSERT_TRUE(settle([] { return true; }));  // the answer came and was handled
    EXPECT_EQ(posted, 0);
    NSNotificationCenter::defaultCenter()->removeObserver(token);
}

TEST_F(ZUNActionButtonTest, MissingTypeOrIdentifierTogglesLocallyOnly) {
    // Neither the type nor the identifier is set, so there is no path to send a request to. The
    // toggle is purely local, and the completion is not called at all.
    auto like = ZUNLikeButton::initWithStyle(0, 0, false);
    int calls = 0;
    like->doActionWithCompletion([&](bool, bool, const auto&) { ++calls; });
    EXPECT_TRUE(like->liked());
    ASSERT_TRUE(settle([] { return true; }));  // a request, had one gone, would have ended
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(ZUNActionButtonTest, CommentButtonCountsAndDisplayOnlyButtonsTakeNoTouches) {
    auto comment = ZUNCommentButton::initWithStyle(0, 0);
    EXPECT_EQ(comment->currentTitle(), "评论");
    comment->setForDisplay(true);
    // For display the figure is shown even at 0, where the tappable button shows a word.
    EXPECT_EQ(comment->currentTitle(), "0");
    EXPECT_FALSE(comment->isUserInteractionEnabled());
    comment->setForDisplay(false);
    comment->setCommentCount(12000);
    // 12000 is 1.2 times ten thousand, and the title uses the sign for ten thousand.
    EXPECT_EQ(comment->currentTitle(), "1.2万");
    EXPECT_FALSE(comment->needsTouchEffect());
    EXPECT_NE(comment->imageForState(UIControlStateHighlighted), nullptr);
}

TEST_F(ZUNActionButtonTest, TouchEffectHandlersGoForGoodAndSizesAreAtLeast44) {
    auto share = ZUNActionButton::shareActionButtonWithStyle(1);
    EXPECT_EQ(share->currentTitle(), "分享");
    EXPECT_EQ(share->imageForState(UIControlStateNormal), UIImage::imageNamed("ic_share_white"));
    // Turning the effect off removes its touch handlers, and turning it on again does not bring
    // them back. The press below must therefore leave the scale at 1.
    share->setNeedsTouchEffect(false);
    share->setNeedsTouchEffect(true);
    window->addSubview(share);
    share->setFrame(CGRectMake(50, 50, 60, 44));
    PlatformTouchSimulator touch;
    // The point lies inside the frame, which covers x from 50 to 110 and y from 50 to 94. The
    // finger stays down while time passes, so a press effect would be visible when the scale is
    // read.
    touch.down(CGPointMake(80, 70));
    advance(1.0);
    EXPECT_NEAR(share->layer()->transform().m11, 1.0, 1e-6);
    touch.up();

    auto tiny = ZUNActionButton::initWithStyle(0);
    // Even with no title or image set by the test, the size may not fall below 44 either way.
    const CGSize size = tiny->intrinsicContentSize();
    EXPECT_GE(size.width, 44);
    EXPECT_GE(size.height, 44);
}

TEST_F(ZUNActionButtonTest, RoundLikeButtonWrapsALargeLikeButtonAndForwardsTaps) {
    auto cycle = ZUNCycleLikeButton::initWithCount(5, true);
    window->addSubview(cycle);
    EXPECT_EQ(cycle->frame().size, CGSizeMake(60, 60));
    // Half of the side of 60, which makes the square a circle.
    EXPECT_DOUBLE_EQ(cycle->layer()->cornerRadius(), 30);
    ASSERT_NE(cycle->button(), nullptr);
    EXPECT_EQ(cycle->button()->style(), 2);
    EXPECT_TRUE(cycle->button()->liked());
    cycle->setType("video");
    cycle->setIdentifier("3");
    // The wrapper passes its settings on to the inner button.
    EXPECT_EQ(cycle->button()->type(), "video");
    std::shared_ptr<ZUNLikeButton> tapped;
    cycle->setLikeButtonAction([&](const std::shared_ptr<ZUNLikeButton>& sender) { tapped = sender; });
    // Gives the inner button its place in the window before the simulated tap is aimed at it.
    window->layoutIfNeeded();
    ASSERT_TRUE(PlatformTouchSimulator::tap(cycle->button()));
    // The handler receives the inner like button, not the round wrapper.
    EXPECT_EQ(tapped, cycle->button());
}

// The spark burst's set-up (the GL stack, the effect's program) is done in the
// background once a button that plays it is on screen, before any tap: not
// for a button off screen, nor for one that never plays it.
TEST_F(ZUNActionButtonTest, ALikeButtonOnScreenPreparesTheSparkBurstInTheBackground) {
    // Lets outstanding work finish; the condition is already true and adds no wait of its own.
    const auto quiet = [] { return settle([] { return true; }); };
    auto share = ZUNActionButton::shareActionButtonWithStyle(0);
    window->addSubview(share);
    // Exists but is not in the window yet, so at the first check only the share button is on
    // screen. That check also needs the GL stack to be unloaded when the test begins.
    auto like = ZUNLikeButton::initWithStyle(0, 0, false);
    ASSERT_TRUE(quiet());
    EXPECT_FALSE(PlatformGLContext::isStackLoaded());

    window->addSubview(like);
    ASSERT_TRUE(quiet());
    // Where OpenGL ES is not available the stack cannot be expected to load, so the remaining
    // checks are left out.
    if (!requireCapability(ZUNExplosionBorderPlayer::isAvailable(), "OpenGL ES")) return;
    EXPECT_TRUE(PlatformGLContext::isStackLoaded());
    EXPECT_EQ(PlatformGLContext::liveContexts(), 0) << "the check's context is gone";
}

}  // namespace
