#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "CommentUploadTestSupport.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/ZUNWarningLengthFlowRichTextView.h"
#include "General/StaticFiles/ZUNStaticFilesManager.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "ScreenTesting.h"
#include "Sections/Shared/Comments/Upload/ZUNCommentDraftLoader.h"
#include "Sections/Shared/Comments/Upload/ZUNCommentModelUploaderDatabase.h"
#include "Sections/Shared/Comments/ViewController/ZUNInputCommentViewController.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kIntervalHint = "您发言太快了，请休息一下！";

// The composer at the bottom of a screen, a logged-in user "u1" with a
// profile, the article "a1" as target, and the strict comment route. The
// comment limits are 1 to 6 characters without "#".
class ComposerSending : public CommentUploadTest {
protected:
    void SetUp() override {
        CommentUploadTest::SetUp();
        const fs::path validators = fs::path(ZUNStaticFilesManager::manager()->path()) / "config/validators.json";
        fs::create_directories(validators.parent_path());
        std::ofstream(validators, std::ios::binary)
            << R"({"comment": {"length": {"min": 1, "max": 6}, "regex": "^[^#]*$"}})";
        logIn("u1");
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        bar = makeBar();
        settle();
    }
    void TearDown() override {
        if (bar && bar->isViewLoaded()) bar->inputTextView()->resignFirstResponder();
        bar.reset();
        drain();
        CommentUploadTest::TearDown();
    }

    static void logIn(const std::string& userId) {
        ZUNLoginManager::manager()->setCurrentUser(std::make_shared<ZUNLoginUser>(userId, "d1", "t1"));
        ZUNUserInfoManager::manager()->notifyUserInfoDidChangeWithUserInfo(
            ZUNUserInfoModel::modelFromJSON({{"_id", userId}, {"nickname", "我"}}));
    }
    std::shared_ptr<ZUNInputCommentViewController> makeBar() {
        auto composer = ZUNInputCommentViewController::create();
        composer->setObjId("a1", "article");
        root->addChildViewController(composer);
        root->view()->addSubview(composer->view());
        const CGFloat height = composer->properHeight();
        composer->view()->setFrame(CGRectMake(0, screenHeight - height, 375, height));
        composer->didMoveToParentViewController(root);
        return composer;
    }
    void settle() { settleScreens(); }
    // Lets every store call of the composers run, and what they hand back to
    // the main thread (a load, then the removal it queues).
    static void drain() {
        for (int round = 0; round < 3; ++round) {
            std::atomic<bool> done{false};
            dispatch_async(ZUNInputCommentViewController::draftQueue(), [&] { done = true; });
            ASSERT_TRUE(runUntil([&] { return done.load(); }, 60)) << "a store call hangs";
            runUntilIdle();
        }
    }
    void type(const std::string& text) {
        bar->inputTextView()->setText(text);
        bar->updateUI();
    }
    static std::shared_ptr<ZUNCommentModel> reply(const std::string& id) {
        return ZUNCommentModel::modelFromJSON({{"_id", id}, {"content", "原文"}, {"user", {{"nickname", "小明"}}}});
    }
    static std::shared_ptr<ZUNCommentDraftLoader> storedDraft(const std::string& userId,
                                                              const std::optional<std::string>& parent) {
        std::shared_ptr<ZUNCommentDraftLoader> draft;
        offMain([&] {
            draft = ZUNCommentModelUploaderDatabase::commentModelDraftWithUserId(userId, "a1", "article", parent);
        });
        return draft;
    }
    static std::vector<std::shared_ptr<ZUNCommentModelUploader>> storedUploaders() {
        std::vector<std::shared_ptr<ZUNCommentModelUploader>> stored;
        offMain(
            [&] { stored = ZUNCommentModelUploaderDatabase::commentModelUploadersWithUserId("u1", "a1", "article"); });
        return stored;
    }
    static void setLastSend(std::optional<double> secondsAgo) {
        const auto defaults = NSUserDefaults::standardUserDefaults();
        if (secondsAgo) {
            (void)defaults->setDouble(NSDate::date().timeIntervalSince1970() - *secondsAgo,
                                      ZUNInputCommentViewController::kSendTimeKey);
        } else {
            defaults->removeObjectForKey(ZUNInputCommentViewController::kSendTimeKey);
        }
    }

    const CGFloat screenHeight = UIScreen::mainScreen()->bounds().size.height;
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    std::shared_ptr<UIViewController> root = std::make_shared<UIViewController>();
    std::shared_ptr<ZUNInputCommentViewController> bar;
};

// The checks before a comment leaves: the interval since the last comment
// sent on this device (a clock set back counts as no time passed; a change
// of user forgets it) and the comment limits (pictures alone need no text).
TEST_F(ComposerSending, TheSendIntervalAndTheTextLimitsAreChecked) {
    FakeCommentRoutes routes(server, "article", "a1");
    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::string text;
        int pictures;
        const char* hint;  // null: sent
        ZUNInputCommentState stateAfter;
    };
    const Case cases[] = {
        {"first comment", [] { setLastSend(std::nullopt); }, "你好", 0, nullptr, ZUNInputCommentStateIdle},
        {"10 s after the last", [] { setLastSend(10); }, "你好", 0, kIntervalHint, ZUNInputCommentStateIdle},
        {"150 s after the last", [] { setLastSend(150); }, "你好", 0, kIntervalHint, ZUNInputCommentStateIdle},
        {"200 s after the last", [] { setLastSend(200); }, "你好", 0, nullptr, ZUNInputCommentStateIdle},
        {"the clock set back", [] { setLastSend(-60); }, "你好", 0, kIntervalHint, ZUNInputCommentStateIdle},
        {"another user since the last",
         [] {
             setLastSend(10);
             ZUNLoginManager::manager()->loginDidFinishWithUser(std::make_shared<ZUNLoginUser>("u9", "d9", "t9"));
         },
         "你好", 0, nullptr, ZUNInputCommentStateIdle},
        {"only spaces", [] { setLastSend(std::nullopt); }, "   ", 0, "最少为1个字符", ZUNInputCommentStateTyping},
        {"only spaces with a picture", [] { setLastSend(std::nullopt); }, "  ", 1, "最少为1个字符",
         ZUNInputCommentStateTyping},
        {"too long", [] { setLastSend(std::nullopt); }, "一二三四五六七", 0, "最多为6个字符",
         ZUNInputCommentStateTyping},
        {"illegal characters", [] { setLastSend(std::nullopt); }, "a#b", 0, "包含非法字符", ZUNInputCommentStateTyping},
        {"a picture alone", [] { setLastSend(std::nullopt); }, "", 1, nullptr, ZUNInputCommentStateIdle},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        settle();
        ZUNProgressHUD::dismiss();
        bar->enterState(ZUNInputCommentStateTyping);
        type(c.text);
        std::vector<std::shared_ptr<ZUNImageUploader>> pictures;
        for (int i = 0; i < c.pictures; ++i) pictures.push_back(picture());
        bar->setPickedImages(pictures);
        settle();
        const int postedBefore = routes.posted();
        const double before = NSDate::date().timeIntervalSince1970();
        bar->trySendComment();
        settle();
        EXPECT_EQ(bar->state(), c.stateAfter);
        if (c.hint) {
            EXPECT_EQ(ZUNProgressHUD::currentStatus(), std::optional<std::string>(c.hint));
            // Refused: the composer keeps everything, the send time stays.
            EXPECT_EQ(bar->inputTextView()->text(), c.text);
            EXPECT_EQ(bar->pickedImageCount(), static_cast<std::size_t>(c.pictures));
            runUntilIdle();
            EXPECT_EQ(routes.posted(), postedBefore);
        } else {
            ASSERT_TRUE(runUntil([&] { return routes.posted() == postedBefore + 1; }, 60));
            EXPECT_EQ(routes.bodies().back()["content"], c.text);
            EXPECT_EQ(routes.bodies().back().contains("images"), c.pictures > 0);
            EXPECT_EQ(bar->inputTextView()->text(), "");
            EXPECT_EQ(bar->pickedImageCount(), 0u);
            EXPECT_GE(NSUserDefaults::standardUserDefaults()->doubleForKey(ZUNInputCommentViewController::kSendTimeKey),
                      before);
        }
    }
    EXPECT_EQ(routes.refused(), 0);
}

// A reply goes as a ZUNCommentModelUploader through willUploadBlock (the
// owner keeps failed ones in the store); with checkLastReplyFailure the failed
// reply comes back for the same comment and is sent again as the same
// uploader, whose row goes when it succeeds.
TEST_F(ComposerSending, ACommentIsSentAsAnUploaderAndAFailedReplyComesBack) {
    FakeCommentRoutes routes(server, "article", "a1");
    server.setFailure("POST", routes.path(), FakeApplicationServer::Failure::ServerErrorHTML);
    std::vector<std::shared_ptr<ZUNCommentModelUploader>> handed;
    const auto owner = [&](const std::shared_ptr<ZUNCommentModelUploader>& uploader) {
        handed.push_back(uploader);
        uploader->saveToDatabaseWhenFailure = true;
    };
    bar->willUploadBlock = owner;
    bar->checkLastReplyFailure = true;
    const auto parent = reply("c1");
    const auto row = std::make_shared<NSObject>();
    bar->setTargetCommentModelToReply(parent, row);
    drain();
    EXPECT_EQ(bar->inputViewPlaceholderLabel()->text(), "回复小明：");
    bar->setTag("article-pk0");
    bar->enterState(ZUNInputCommentStateTyping);
    type("回复你");
    bar->setPickedImages({picture()});
    bar->trySendComment();
    settle();

    ASSERT_EQ(handed.size(), 1u);
    const auto sent = handed[0];
    EXPECT_EQ(sent->targetId, "a1");
    EXPECT_EQ(sent->type, "article");
    EXPECT_EQ(sent->userId, "u1");
    EXPECT_EQ(sent->content, "回复你");
    EXPECT_EQ(sent->parent, parent);
    EXPECT_EQ(sent->tag, "article-pk0");
    EXPECT_EQ(sent->images.size(), 1u);
    // The composer is emptied at once and forgets the uploader.
    EXPECT_EQ(bar->inputTextView()->text(), "");
    EXPECT_EQ(bar->pickedImageCount(), 0u);
    EXPECT_EQ(bar->targetCommentModelToReply(), nullptr);
    EXPECT_EQ(bar->uploader(), nullptr);
    EXPECT_TRUE(bar->nilReplyTargetDraftPending());
    ASSERT_TRUE(runUntil([&] { return !sent->uploading(); }, 60));
    EXPECT_FALSE(sent->firstTry());
    EXPECT_EQ(routes.postCount(), 1u);
    auto stored = storedUploaders();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]->content, "回复你");
    EXPECT_EQ(stored[0]->idendifier(), sent->idendifier());

    // Replying to the same comment again brings the failed reply back.
    server.setFailure("POST", routes.path(), FakeApplicationServer::Failure::None);
    setLastSend(std::nullopt);
    bar->setTargetCommentModelToReply(parent, row);
    drain();
    EXPECT_EQ(bar->inputTextView()->text(), "回复你");
    EXPECT_EQ(bar->pickedImageCount(), 1u);
    ASSERT_NE(bar->uploader(), nullptr);
    EXPECT_EQ(bar->uploader()->idendifier(), sent->idendifier());
    bar->enterState(ZUNInputCommentStateTyping);
    type("改过了");
    bar->trySendComment();
    settle();
    ASSERT_EQ(handed.size(), 2u);
    EXPECT_EQ(handed[1]->idendifier(), sent->idendifier()) << "the stored comment, not a new one";
    ASSERT_TRUE(runUntil([&] { return routes.posted() == 1; }, 60));
    ASSERT_TRUE(runUntil([&] { return !handed[1]->uploading(); }, 60));
    EXPECT_EQ(routes.bodies().back()["content"], "改过了");
    EXPECT_EQ(routes.bodies().back()["parent_id"], "c1");
    EXPECT_TRUE(storedUploaders().empty());
}

// An edited failed reply that is left (the reply target changes) keeps its new
// text and pictures in its row; emptied and left, the row goes.
TEST_F(ComposerSending, AnEditedFailedReplyKeepsItsEditsOrGoesWhenEmptied) {
    auto failed = comment("旧的", {picture(10)});
    failed->parent = reply("c1");
    offMain([&] { ASSERT_TRUE(ZUNCommentModelUploaderDatabase::saveCommentModelUploader(failed)); });
    bar->checkLastReplyFailure = true;
    bar->setTargetCommentModelToReply(reply("c1"), nullptr);
    drain();
    ASSERT_NE(bar->uploader(), nullptr);
    type("新的");
    bar->setPickedImages({picture(20), picture(30)});
    bar->setTargetCommentModelToReply(reply("c2"), nullptr);
    drain();
    auto stored = storedUploaders();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]->content, "新的");
    EXPECT_EQ(stored[0]->images.size(), 2u);

    bar->setTargetCommentModelToReply(reply("c1"), nullptr);
    drain();
    ASSERT_EQ(bar->inputTextView()->text(), "新的");
    bar->enterState(ZUNInputCommentStateTyping);
    settle();
    type("");
    bar->setPickedImages({});
    bar->setTargetCommentModelToReply(reply("c2"), nullptr);
    drain();
    EXPECT_TRUE(storedUploaders().empty());
}

// One draft per user, target and reply target: leaving a reply target saves
// what was typed under it, coming back brings it back (and takes it out of the
// store); rows of the same comment keep the text; the object's draft (no
// parent) is the same row whether asked with none or with an empty parent;
// another user sees none of it; the controller's end saves too.
TEST_F(ComposerSending, DraftsAreKeptPerUserTargetAndReplyTarget) {
    type("对文章说");
    bar->setTargetCommentModelToReply(reply("c1"), nullptr);
    drain();
    EXPECT_EQ(bar->inputTextView()->text(), "") << "another key: emptied";
    for (const std::optional<std::string>& parent : {std::optional<std::string>(), std::optional<std::string>("")}) {
        const auto draft = storedDraft("u1", parent);
        ASSERT_NE(draft, nullptr);
        EXPECT_EQ(draft->content, "对文章说");
    }
    EXPECT_EQ(storedDraft("u2", std::nullopt), nullptr);

    type("对c1说");
    bar->setPickedImages({picture()});
    const auto otherRow = std::make_shared<NSObject>();
    bar->setTargetCommentModelToReply(reply("c1"), otherRow);
    drain();
    EXPECT_EQ(bar->inputTextView()->text(), "对c1说") << "another row of the same comment keeps the text";

    bar->setTargetCommentModelToReply(reply("c2"), nullptr);
    drain();
    EXPECT_EQ(bar->inputTextView()->text(), "");
    ASSERT_NE(storedDraft("u1", "c1"), nullptr);
    EXPECT_EQ(storedDraft("u1", "c1")->images.size(), 1u);

    bar->setTargetCommentModelToReply(reply("c1"), nullptr);
    drain();
    EXPECT_EQ(bar->inputTextView()->text(), "对c1说");
    EXPECT_EQ(bar->pickedImageCount(), 1u);
    EXPECT_EQ(storedDraft("u1", "c1"), nullptr) << "a loaded draft leaves the store";

    // Giving up the reply (tap above the bar) saves it again; editing the
    // object brings the object's draft back.
    bar->enterState(ZUNInputCommentStateTyping);
    settle();
    PlatformTouchSimulator(window).tap(CGPointMake(180, 100));
    settle();
    ASSERT_NE(bar->targetCommentModelToReply(), nullptr) << "a reply with content is not given up";
    EXPECT_EQ(bar->targetCommentModelToReply()->identifier, "c1");
    bar->setTargetCommentModelToReply(nullptr, nullptr);
    drain();
    EXPECT_NE(storedDraft("u1", "c1"), nullptr);
    ASSERT_TRUE(PlatformTouchSimulator::tap(bar->invisibleCommentButton()));
    settle();
    drain();
    EXPECT_EQ(bar->inputTextView()->text(), "对文章说");

    // Another user: the object has no draft of theirs.
    type("换人之前");
    bar->inputTextView()->resignFirstResponder();
    settle();
    bar->setTargetCommentModelToReply(reply("c3"), nullptr);
    drain();
    logIn("u2");
    bar->setTargetCommentModelToReply(nullptr, nullptr);
    ASSERT_TRUE(PlatformTouchSimulator::tap(bar->invisibleCommentButton()));
    settle();
    drain();
    EXPECT_EQ(bar->inputTextView()->text(), "");

    // The controller's end keeps what was typed.
    type("走了");
    bar->inputTextView()->resignFirstResponder();
    bar->removeFromParentViewController();
    bar->view()->removeFromSuperview();
    bar.reset();
    drain();
    ASSERT_NE(storedDraft("u2", std::nullopt), nullptr);
    EXPECT_EQ(storedDraft("u2", std::nullopt)->content, "走了");
    EXPECT_EQ(storedDraft("u1", std::nullopt)->content, "换人之前");
}

// A draft load is dropped when clearTargets overtakes it (a quick send, a
// cancelled login): nothing is written into the emptied composer and the
// draft stays in the store. Not overtaken, it shows and leaves the store.
TEST_F(ComposerSending, ADraftLoadOvertakenByClearTargetsWritesNothing) {
    for (const bool overtaken : {true, false}) {
        SCOPED_TRACE(overtaken ? "overtaken" : "not overtaken");
        auto draft = std::make_shared<ZUNCommentDraftLoader>();
        draft->userId = "u1";
        draft->targetId = "a1";
        draft->type = "article";
        draft->content = "草稿";
        draft->images = {picture()};
        offMain([&] { ASSERT_TRUE(ZUNCommentModelUploaderDatabase::saveCommentDraftModel(draft)); });
        bar->updateUIWithDraftOrUploader();
        if (overtaken) bar->clearTargets();
        drain();
        EXPECT_EQ(bar->inputTextView()->text(), overtaken ? "" : "草稿");
        EXPECT_EQ(bar->pickedImageCount(), overtaken ? 0u : 1u);
        EXPECT_EQ(storedDraft("u1", std::nullopt) != nullptr, overtaken);
        bar->clearTargets();
    }
}

// After a send the draft of the key just sent is gone, and leaving with the
// emptied composer deletes nothing else.
TEST_F(ComposerSending, ASendConsumesItsDraftOnly) {
    FakeCommentRoutes routes(server, "article", "a1");
    type("对文章的草稿");
    bar->setTargetCommentModelToReply(reply("c1"), nullptr);
    drain();
    type("对c1说");
    bar->setTargetCommentModelToReply(reply("c2"), nullptr);
    drain();
    bar->setTargetCommentModelToReply(reply("c1"), nullptr);
    drain();
    ASSERT_TRUE(PlatformTouchSimulator::tap(bar->invisibleCommentButton()));
    settle();
    bar->trySendComment();
    settle();
    drain();
    ASSERT_TRUE(runUntil([&] { return routes.posted() == 1; }, 60));
    EXPECT_EQ(storedDraft("u1", "c1"), nullptr);
    bar->removeFromParentViewController();
    bar->view()->removeFromSuperview();
    bar.reset();
    drain();
    ASSERT_NE(storedDraft("u1", std::nullopt), nullptr);
    EXPECT_EQ(storedDraft("u1", std::nullopt)->content, "对文章的草稿");
}

}  // namespace
