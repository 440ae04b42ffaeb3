#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "ExpertHelpTestSupport.h"
#include "General/Base/Upload/ZUNImageUploader.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/ZUNWarningLengthFlowTextView.h"
#include "General/Validators/ZUNInputValidatorModel.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "ScreenTesting.h"
#include "Sections/ExpertHelp/ViewController/ZUNExpertHelpUploadQuestionViewController.h"
#include "Sections/Shared/ExpertHelp/Model/ZUNExpertHelpDraftLoader.h"
#include "Sections/Shared/ExpertHelp/Upload/ZUNExpertHelpQuestionUploader.h"
#include "Sections/Shared/ExpertHelp/Upload/ZUNExpertHelpQuestionUploaderDatabase.h"
#include "Support/HUD/ZUNProgressHUD.h"
#include "Support/ImageCache/ZUNImageCache.h"
#include "TextTyping.h"

namespace {

using Composer = ZUNExpertHelpUploadQuestionViewController;
using Store = ZUNExpertHelpQuestionUploaderDatabase;

void logIn(const std::string& userId) {
    auto user = std::make_shared<ZUNUserInfoModel>();
    user->userId = userId;
    ZUNUserInfoManager::manager()->notifyUserInfoDidChangeWithUserInfo(user);
}

// The composer presented as the asking action presents it, against the real
// question store.
class QuestionComposer : public PlatformTest {
public:
    void SetUp() override {
        PlatformTest::SetUp();
        logIn("u1");
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        runUntilIdle();
    }
    void TearDown() override {
        if (composer && composer->isViewLoaded()) composer->textView()->resignFirstResponder();
        waitForDrafts();
        ZUNImageCache::sharedImageCache()->waitForDiskWork();
        PlatformTest::TearDown();
    }
    // Presents a composer for the area as the asking action does.
    void present(const std::string& helpId) {
        composer = Composer::init();
        composer->setHelpId(helpId);
        composer->completionBlock = [this](const auto& uploader) { sent.push_back(uploader); };
        wrapper = ZUNSlipTransitionWrapperViewController::initWithContentViewController(composer);
        ASSERT_TRUE(wrapper);
        root->presentViewController(wrapper, true, nullptr);
        settle();
    }
    // Presents one and lets its draft arrive.
    void open(const std::string& helpId) {
        present(helpId);
        waitForDrafts();
    }
    void settle() { settleScreens(); }
    // Until what the composers queued on the draft queue so far has run and
    // its answers reached the main thread.
    void waitForDrafts() {
        std::atomic<bool> done{false};
        dispatch_async(Composer::draftQueue(), [&done] { done = true; });
        ASSERT_TRUE(runUntil([&] { return done.load(); }, 30));
        runUntilIdle();
    }
    void cancel() {
        composer->touchCancelButton();
        settle();
        waitForDrafts();
    }
    void send() {
        composer->touchSendButton();
        settle();
        waitForDrafts();
    }
    static std::shared_ptr<ZUNImageUploader> picture(int i) {
        return ZUNImageUploader::initWithImage(expertTestPhoto(30 + i, 20));
    }
    // Holds the draft queue until release() (a slow store).
    void holdDraftQueue() {
        held = false;
        dispatch_async(Composer::draftQueue(), [this] {
            while (!released.load()) std::this_thread::yield();
            held = true;
        });
    }
    void release() {
        released = true;
        ASSERT_TRUE(runUntil([&] { return held.load(); }, 30));
    }

    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    std::shared_ptr<UIViewController> root = std::make_shared<UIViewController>();
    std::shared_ptr<Composer> composer;
    std::shared_ptr<ZUNSlipTransitionWrapperViewController> wrapper;
    std::vector<std::shared_ptr<ZUNExpertHelpQuestionUploader>> sent;
    std::atomic<bool> released{false};
    std::atomic<bool> held{false};
};

// The draft queue against the main thread.
using QuestionComposerThreads = QuestionComposer;

TEST_F(QuestionComposer, TitledAndLimitedByTheValidator) {
    open("h1");
    EXPECT_EQ(composer->title(), std::optional<std::string>("提问"));
    EXPECT_EQ(composer->titleLabel()->text(), "提问");
    // The shipped limits: 5 to 200.
    EXPECT_EQ(composer->textView()->lengthThreshold(), 200);
    struct Case {
        const char* name;
        std::string text;
        bool sendable;
        bool warning;
    };
    const Case cases[] = {
        {"empty", "", false, false},
        {"too short", "四个字符", false, false},
        {"white space only counts 0", "      ", false, false},
        {"long enough", "五个字符了", true, false},
        {"too long", std::string(201, 'x'), false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        retypeText(*composer->textView(), c.text);
        EXPECT_EQ(composer->sendButton()->isEnabled(), c.sendable);
        EXPECT_EQ(zun_slipTransitionDelegate(*composer)->dissmissedToLeftEnabled(), c.sendable);
        EXPECT_EQ(composer->textView()->warningLabel()->text(), c.warning ? "-1" : "");
    }
    // A send that still reaches the composer says why and stays.
    retypeText(*composer->textView(), "短");
    composer->touchSendButton();
    settle();
    EXPECT_EQ(ZUNProgressHUD::currentStatus(), std::optional<std::string>("最少为5个字符"));
    EXPECT_EQ(root->presentedViewController(), wrapper);
    EXPECT_TRUE(sent.empty());
}

TEST_F(QuestionComposer, WithoutLimitsEveryTextCanBeSent) {
    ZUNInputValidatorModel::currentModel()->expertHelpQuestion = nullptr;
    open("h1");
    // No threshold set: no text is ever over it.
    EXPECT_EQ(composer->textView()->lengthThreshold(), std::numeric_limits<std::int64_t>::max());
    typeCharacters(*composer->textView(), "?");
    EXPECT_TRUE(composer->sendButton()->isEnabled());
    send();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->content(), "?");
}

// Sending hands a new uploader to the opener and deletes the area's draft at
// once, whatever becomes of the upload.
TEST_F(QuestionComposer, SendingHandsOverTheQuestionAndDeletesTheDraft) {
    ASSERT_TRUE(expertRunInBackground([] {
        ASSERT_TRUE(Store::saveDraft(ZUNExpertHelpDraftLoader{{picture(1)}, "一个旧的问题", "h1", "u1"}));
    }));
    open("h1");
    EXPECT_EQ(composer->text(), "一个旧的问题");
    ASSERT_EQ(composer->images().size(), 1u);
    const auto image = composer->images()[0];
    retypeText(*composer->textView(), "为什么我的英雄总是输");
    send();
    EXPECT_NE(root->presentedViewController(), wrapper);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->helpId(), "h1");
    EXPECT_EQ(sent[0]->userId(), "u1");
    EXPECT_EQ(sent[0]->content(), "为什么我的英雄总是输");
    ASSERT_EQ(sent[0]->images().size(), 1u);
    EXPECT_EQ(sent[0]->images()[0], image);
    EXPECT_EQ(sent[0]->identifier(), -1);
    EXPECT_FALSE(sent[0]->uploading());  // the composer does not upload
    EXPECT_FALSE(Store::draftWithUserId("u1", "h1"));
}

// What a cancel leaves in the store for (user, area), and what the next
// composer shows. Each row starts with no draft.
TEST_F(QuestionComposer, CancellingKeepsOneDraftPerUserAndArea) {
    struct Case {
        const char* name;
        std::string text;
        int pictures;
        std::optional<std::string> stored;  // none: no draft
        std::size_t storedPictures;
    };
    const Case cases[] = {
        {"text", "只有文字的问题", 0, "只有文字的问题", 0},
        {"only a picture", "", 1, "", 1},
        {"empty", "", 0, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open("h1");
        ASSERT_EQ(composer->text(), "");
        ASSERT_TRUE(composer->images().empty());
        typeCharacters(*composer->textView(), c.text);
        if (c.pictures) composer->setImages({picture(c.pictures)});
        cancel();
        const auto draft = Store::draftWithUserId("u1", "h1");
        ASSERT_EQ(draft.has_value(), c.stored.has_value());
        if (draft) {
            EXPECT_EQ(draft->content, *c.stored);
            EXPECT_EQ(draft->images.size(), c.storedPictures);
        }
        // Reopened: the draft again, and nothing in another area or for another user.
        open("h1");
        EXPECT_EQ(composer->text(), c.stored.value_or(""));
        EXPECT_EQ(composer->images().size(), c.storedPictures);
        composer->setText("");
        composer->setImages({});
        cancel();
        EXPECT_FALSE(Store::draftWithUserId("u1", "h1"));
    }

    open("h1");
    typeCharacters(*composer->textView(), "第一区的草稿");
    cancel();
    open("h2");
    EXPECT_EQ(composer->text(), "");
    cancel();
    logIn("u2");
    open("h1");
    EXPECT_EQ(composer->text(), "");
    cancel();
    logIn("u1");
    open("h1");
    EXPECT_EQ(composer->text(), "第一区的草稿");
}

// A slow store: what the user typed before the draft arrived stays (and is
// what a cancel then keeps); an empty composer cancelled before its draft
// arrived leaves the stored draft alone.
TEST_F(QuestionComposerThreads, ADraftArrivingLateNeverOverwritesOrLosesAnything) {
    ASSERT_TRUE(expertRunInBackground([] {
        ASSERT_TRUE(Store::saveDraft(ZUNExpertHelpDraftLoader{{}, "存着的草稿", "h1", "u1"}));
    }));
    holdDraftQueue();
    present("h1");
    EXPECT_FALSE(composer->draftLoaded());
    composer->touchCancelButton();
    settle();
    release();
    waitForDrafts();
    ASSERT_TRUE(Store::draftWithUserId("u1", "h1"));
    EXPECT_EQ(Store::draftWithUserId("u1", "h1")->content, "存着的草稿");

    released = false;
    holdDraftQueue();
    present("h1");
    typeCharacters(*composer->textView(), "先打的字");
    release();
    waitForDrafts();
    EXPECT_TRUE(composer->draftLoaded());
    EXPECT_EQ(composer->text(), "先打的字");
    cancel();
    EXPECT_EQ(Store::draftWithUserId("u1", "h1")->content, "先打的字");
}

}  // namespace
