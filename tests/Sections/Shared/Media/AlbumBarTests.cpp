// The album browser's bottom bar against the strict fake application server:
// which buttons it has and how they are enabled, descriptions, view
// counting, the user's state, a refused like, and the report entry.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "../../../General/Media/MediaTestSupport.h"
#include "FakeApplicationServer.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Controls/ZUNActionSheet.h"
#include "General/Controls/ZUNBookmarkButton.h"
#include "General/Controls/ZUNExpandableLabelView.h"
#include "General/Controls/ZUNLikeButton.h"
#include "General/Media/ZUNWebImageModel.h"
#include "General/Router/ZUNAppEventLog.h"
#include "General/Web/WebPage/ZUNWebPageServices.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIViewControllerPreviewing.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/Shared/Media/ViewController/ZUNAlbumOperationBar.h"
#include "Sections/Shared/Media/ViewController/ZUNWebImageModelPhotoBrowserViewController.h"
#include "Support/HTTP/NetworkReachabilityManager.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

using Browser = ZUNWebImageModelPhotoBrowserViewController;

// The bar as the launch makes it, with real like and bookmark buttons.
class RecordingBar : public ZUNAlbumOperationBar {
public:
    RecordingBar(CGRect frame, const ZUNAlbumOperationState& state, std::vector<std::string> types,
                 std::vector<ButtonBlock> blocks, std::vector<bool> enabled, long style)
        : view_(std::make_shared<UIView>(frame)),
          types(std::move(types)),
          blocks(std::move(blocks)),
          enabled(std::move(enabled)),
          style(style),
          shown(state) {
        like = ZUNLikeButton::initWithStyle(1, static_cast<std::uint64_t>(state.likeCount), state.liked);
        like->setIdentifier(state.identifier.value_or(""));
        like->setType(state.targetType.value_or(""));
        bookmark = ZUNBookmarkButton::initWithStyle(1, state.bookmarked);
        bookmark->setIdentifier(state.identifier.value_or(""));
        bookmark->setType(state.targetType.value_or(""));
    }
    std::shared_ptr<UIView> view() const override { return view_; }
    void updateData(const ZUNAlbumOperationState& state) override {
        shown = state;
        ++updates;
    }
    void tap(const std::string& type) {
        for (std::size_t i = 0; i < types.size(); ++i) {
            if (types[i] != type) continue;
            std::shared_ptr<UIButton> button;
            if (type == "like") button = like;
            if (type == "bookmark") button = bookmark;
            blocks[i](button);
        }
    }

    std::shared_ptr<UIView> view_;
    std::vector<std::string> types;
    std::vector<ButtonBlock> blocks;
    std::vector<bool> enabled;
    long style;
    ZUNAlbumOperationState shown;
    int updates = 0;
    std::shared_ptr<ZUNLikeButton> like;
    std::shared_ptr<ZUNBookmarkButton> bookmark;
};

class AlbumBar : public ApplicationServerTest {
protected:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        NetworkReachabilityManager::sharedManager()->startMonitoring();
        ZUNAlbumOperationBarServices::shared().makeOperationBar =
            [this](CGRect frame, const ZUNAlbumOperationState& state, const std::vector<std::string>& types,
                   std::vector<ZUNAlbumOperationBar::ButtonBlock> blocks, std::vector<bool> enabled, long style) {
                bar = std::make_shared<RecordingBar>(frame, state, types, std::move(blocks), std::move(enabled), style);
                return std::static_pointer_cast<ZUNAlbumOperationBar>(bar);
            };
    }

    static Json params(Json state, Json extra = Json::object()) {
        Json p{{"images", Json::array({{{"url", "http://127.0.0.1:1/a.png"}, {"desc", ""}},
                                       {{"url", "http://127.0.0.1:1/b.png"}, {"desc", "second"}}})},
               {"album_id", "a1"},
               {"state", std::move(state)}};
        for (auto& [key, value] : extra.items()) p[key] = value;
        return p;
    }
    void show(const std::shared_ptr<Browser>& browser) {
        window->setRootViewController(browser);
        window->makeKeyAndVisible();
        runUntilIdle();
    }
    // The browser at the root of a navigation stack, after a tap on its comment button.
    std::shared_ptr<UINavigationController> tapCommentInNavigation(const std::shared_ptr<Browser>& browser) {
        auto navigation = UINavigationController::initWithRootViewController(browser);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        runUntilIdle();
        bar->tap("comment");
        runUntilIdle();
        return navigation;
    }
    static void logIn() {
        ZUNLoginManager::manager()->setCurrentUser(std::make_shared<ZUNLoginUser>("u1", "d1", "t1"));
    }
    std::vector<FakeApplicationRequest> requestsTo(const std::string& method, const std::string& path) const {
        std::vector<FakeApplicationRequest> found;
        for (const auto& request : server.requests())
            if (request.method == method && request.path == path) found.push_back(request);
        return found;
    }

    std::shared_ptr<RecordingBar> bar;
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
};

TEST_F(AlbumBar, CollectsTheButtonsTheStateAsksForAndKeepsTheCallersFlags) {
    struct Case {
        const char* why;
        Json state;
        std::vector<std::string> types;
        std::vector<bool> enabled;
        bool hidden;
    };
    const std::vector<Case> cases{
        {"all four, all enabled",
         {{"commentable", true}, {"bookmarkable", true}, {"likeable", true}, {"shareable", true}},
         {"comment", "bookmark", "like", "share"},
         {true, true, true, true},
         false},
        {"the caller's flags as given",
         {{"commentable", true}, {"likeable", true}, {"shareable", true}, {"button_enable", {true, false, true}}},
         {"comment", "like", "share"},
         {true, false, true},
         false},
        {"none: a hidden bar", {{"commentable", false}}, {}, {}, true},
    };
    for (const auto& c : cases) {
        auto browser = Browser::initWithEntryParams(params(c.state));
        ASSERT_NE(browser, nullptr) << c.why;
        show(browser);
        ASSERT_EQ(browser->bottomOperationView(), bar) << c.why;
        EXPECT_EQ(bar->types, c.types) << c.why;
        EXPECT_EQ(bar->enabled, c.enabled) << c.why;
        EXPECT_EQ(bar->style, 1) << c.why;
        EXPECT_EQ(bar->view()->isHidden(), c.hidden) << c.why;
        // The overlay stands on a shown bar, else on the bottom.
        const CGRect bounds = browser->view()->bounds();
        const CGRect overlay = browser->labelView()->frame();
        EXPECT_DOUBLE_EQ(overlay.origin.y + overlay.size.height, bounds.size.height - (c.hidden ? 0 : 44)) << c.why;
    }
}

TEST_F(AlbumBar, DescriptionsFallBackToTheDefaultThenTheEntrys) {
    auto browser = Browser::initWithEntryParams(params(Json::object(), {{"desc", "album words"}}));
    show(browser);
    EXPECT_EQ(browser->labelView()->text()->string(), "1/2 album words");
    browser->setDefaultDesc("set by the caller");
    browser->updateDescription();
    EXPECT_EQ(browser->labelView()->text()->string(), "1/2 set by the caller");
    browser->setDefaultDesc(std::string());
    browser->scrollToIndex(1, false);
    EXPECT_EQ(browser->labelView()->text()->string(), "2/2 second");
    browser->scrollToIndex(0, false);
    EXPECT_EQ(browser->labelView()->text()->string(), "1/2 album words");
}

TEST_F(AlbumBar, AnAlbumCountsItsViewAndReadsTheUsersState) {
    logIn();
    server.answer("GET", "/bookmarks/a1", Json{{"status", "ok"}, {"have_bookmarked", true}});
    server.answer("GET", "/likes/a1", Json{{"status", "ok"}, {"have_liked", 1}, {"count", 41}});
    server.answer("POST", "/articles/a1/view", Json{{"status", "ok"}});
    auto browser = Browser::initWithEntryParams(
        params({{"likeable", true}, {"like_count", 40}, {"liked", false}, {"target_type", "album"}}));
    show(browser);
    ASSERT_TRUE(runUntil([&] { return bar->shown.likeCount == 41 && bar->shown.bookmarked; }));
    EXPECT_TRUE(bar->shown.liked);
    EXPECT_EQ(requestsTo("POST", "/articles/a1/view").size(), 1u);
}

TEST_F(AlbumBar, ABrowserMadeFromModelsHasNoBarNoReportAndCountsNothing) {
    auto browser = Browser::initWithModels({std::make_shared<ZUNWebImageModel>()}, 0);
    browser->setIsNeedReport(true);
    show(browser);
    runUntilIdle();
    EXPECT_EQ(browser->bottomOperationView(), nullptr);
    EXPECT_EQ(bar, nullptr);
    ZUNActionSheet sheet;
    browser->customizeLongPressActionSheet(sheet);
    EXPECT_EQ(sheet.buttonCount(), 0u);
    EXPECT_EQ(server.requestCount(), 0u);

    // The same with an album's parameters offers the report.
    auto album = Browser::initWithEntryParams(params(Json::object()));
    album->setIsNeedReport(true);
    show(album);
    ZUNActionSheet albumSheet;
    album->customizeLongPressActionSheet(albumSheet);
    ASSERT_EQ(albumSheet.buttonCount(), 1u);
    const auto* info = std::get_if<ZUNActionSheetButtonInfo>(&albumSheet.actions().front());
    if (info) {
        EXPECT_EQ(info->title, "举报");
        EXPECT_EQ(info->style, 2);
    }
}

TEST_F(AlbumBar, ALikeRefusedForTheDeviceRestoresTheStateAndDisablesTheButton) {
    logIn();
    server.answer("GET", "/bookmarks/a1", Json{{"status", "ok"}});
    server.answer("GET", "/likes/a1", Json{{"status", "ok"}});
    server.answer("POST", "/articles/a1/view", Json{{"status", "ok"}});
    server.answer("PUT", "/likes/album/a1",
                  Json{{"status", kZUNLikeDeviceLimitReachedStatus}, {"message", "今天点赞太多了"}});
    auto browser =
        Browser::initWithEntryParams(params({{"likeable", true}, {"like_count", 7}, {"target_type", "album"}}));
    show(browser);
    bar->tap("like");
    // At once: liked, one more.
    EXPECT_TRUE(browser->operationState().liked);
    EXPECT_EQ(browser->operationState().likeCount, 8);
    ASSERT_TRUE(runUntil([&] { return browser->operationState().canNotBeLiked; }));
    EXPECT_FALSE(browser->operationState().liked);
    EXPECT_EQ(browser->operationState().likeCount, 7);
    EXPECT_FALSE(bar->like->liked());
    EXPECT_EQ(bar->like->count(), 7u);
    EXPECT_FALSE(bar->like->isEnabled());
    EXPECT_EQ(bar->shown.likeCount, 7);
    EXPECT_EQ(requestsTo("PUT", "/likes/album/a1").size(), 1u);
}

TEST_F(AlbumBar, WithoutAnInstalledBarTheBarSaysItIsNotAvailable) {
    ZUNAlbumOperationBarServices::shared().makeOperationBar = nullptr;
    auto browser = Browser::initWithEntryParams(params({{"likeable", true}}));
    show(browser);
    ASSERT_NE(browser->bottomOperationView(), nullptr);
    auto view = browser->bottomOperationView()->view();
    ASSERT_FALSE(view->subviews().empty());
    auto label = std::dynamic_pointer_cast<UILabel>(view->subviews().front());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), ZUNAlbumOperationBarNotAvailable);
}

// The comment list as the comments section installs it, recording what the
// browser asks of it.
class RecordingCommentList : public ZUNWebPageCommentList {
public:
    std::shared_ptr<UIViewController> viewController() const override { return screen; }
    void setTotalCommentCountChangedBlock(std::function<void()> block) override { changed = std::move(block); }
    unsigned long totalCommentCount() const override { return count; }
    std::shared_ptr<UITableView> commentTableView() const override { return nullptr; }
    std::shared_ptr<UIView> inputCommentView() const override { return nullptr; }
    void setContentTableViewHeader(const std::shared_ptr<UIView>&) override {}
    void setCanSendImage(bool value) override { canSendImage = value; }
    void setPresentImageWithImageZoomTransition(bool value) override { zoom = value; }
    void setObjId(const Json& objectId, const Json& type) override { object = Json{objectId, type}; }
    void setPKArticleId(const Json&) override {}
    void setTagIfNotChangedByUser(const std::string&) override {}
    void setCommentModelWillBeUploadedBlock(std::function<void(const std::optional<std::string>&)>) override {}

    std::shared_ptr<UIViewController> screen = std::make_shared<UIViewController>();
    std::function<void()> changed;
    unsigned long count = 0;
    std::optional<bool> canSendImage;
    std::optional<bool> zoom;
    Json object;
};

TEST_F(AlbumBar, TheCommentButtonPushesTheInstalledCommentListWhoseCountReachesTheBar) {
    std::shared_ptr<RecordingCommentList> list;
    ZUNWebPageServices::shared().makeCommentList = [&]() -> std::shared_ptr<ZUNWebPageCommentList> {
        list = std::make_shared<RecordingCommentList>();
        return list;
    };
    auto browser = Browser::initWithEntryParams(params({{"commentable", true},
                                                        {"target_type", "album"},
                                                        {"comment_with_image_enabled", 1},
                                                        {"comment_image_portrait", 0}}));
    auto navigation = tapCommentInNavigation(browser);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(navigation->topViewController(), list->screen);
    EXPECT_EQ(list->object, (Json{"a1", "album"}));
    EXPECT_EQ(list->canSendImage, std::optional<bool>(true));
    EXPECT_EQ(list->zoom, std::optional<bool>(true));
    ASSERT_TRUE(list->changed);
    list->count = 12;
    list->changed();
    EXPECT_EQ(browser->operationState().commentCount, 12);
    EXPECT_EQ(bar->shown.commentCount, 12);
    ZUNWebPageServices::shared().makeCommentList = nullptr;
}

TEST_F(AlbumBar, WithoutACommentListTheCommentButtonSaysItIsNotAvailable) {
    ZUNWebPageServices::shared().makeCommentList = nullptr;
    auto browser = Browser::initWithEntryParams(params({{"commentable", true}, {"target_type", "album"}}));
    auto navigation = tapCommentInNavigation(browser);
    EXPECT_EQ(navigation->topViewController(), browser);
    EXPECT_EQ(ZUNProgressHUD::currentStatus(), "not available: comment list");
    bool logged = false;
    for (const auto& line : ZUNAppEventLog::shared().linesOfPhase("event"))
        logged |= line.step == "album: comments" && line.status == ZUNAppEventLog::Status::NotAvailable;
    EXPECT_TRUE(logged);
}

// A display-wall photo cell as a peek's source.
class WallCellStandIn : public NSObject, public ZUNAlbumPeekSource {
public:
    std::optional<std::string> peekWallName() const override { return "冬季墙"; }
    std::optional<std::string> peekPicturePath() const override { return "walls/p1.png"; }
    void peekLike() override { ++likes; }
    void peekComment() override { ++comments; }
    void peekShare() override { ++shares; }
    int likes = 0, comments = 0, shares = 0;
};

TEST_F(AlbumBar, PeekActionsFollowTheStateAndActThroughAWallCell) {
    auto browser = Browser::initWithEntryParams(params({{"likeable", true}, {"liked", true}, {"shareable", true}}));
    auto titles = [](const std::vector<std::shared_ptr<UIPreviewAction>>& actions) {
        std::vector<std::string> list;
        for (const auto& action : actions) list.push_back(action->title());
        return list;
    };
    EXPECT_EQ(titles(browser->previewActionItems()), (std::vector<std::string>{"取消赞", "分享"}));
    auto notLiked = Browser::initWithEntryParams(params({{"likeable", true}, {"commentable", true}}));
    EXPECT_EQ(titles(notLiked->previewActionItems()), (std::vector<std::string>{"赞", "评论"}));
    EXPECT_TRUE(Browser::initWithModels({std::make_shared<ZUNWebImageModel>()}, 0)->previewActionItems().empty());

    // Another kind of source: the actions do nothing.
    browser->setPeekSource(std::make_shared<NSObject>());
    for (const auto& action : browser->previewActionItems()) action->handler()(action, browser);

    auto cell = std::make_shared<WallCellStandIn>();
    browser->setPeekSource(cell);
    const auto actions = browser->previewActionItems();
    actions[0]->handler()(actions[0], browser);
    actions[1]->handler()(actions[1], browser);
    EXPECT_EQ(cell->likes, 1);
    EXPECT_EQ(cell->shares, 1);
    EXPECT_EQ(cell->comments, 0);
}

}  // namespace
