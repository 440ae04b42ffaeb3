#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "AppWindowTestDelegate.h"
#include "General/Base/Asset/ZUNAPCAsset.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/BaseControllers/ZUNUITableView.h"
#include "General/Controls/ZUNForwardingActionTextView.h"
#include "General/StyleSheets/Areas/ZUNCommentListStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformClock.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "Sections/Chat/Composer/ZUNInputChatViewController.h"
#include "Sections/Chat/Login/ZUNChatLoginManager.h"
#include "Sections/Chat/Model/ZUNChatDatabase.h"
#include "Sections/Shared/Emoji/View/ZUNChatStyleSheet.h"
#include "Sections/Shared/Emoji/View/ZUNInputEmojiViewController.h"
#include "Support/HUD/ZUNProgressHUD.h"
#include "TextTyping.h"
#include "Wrenlet/Account/WrenletAccount.h"

namespace {

class InputChatPhoto : public ZUNAPCAsset {
public:
    std::shared_ptr<UIImage> fullResolutionImage() const override {
        return std::make_shared<UIImage>(CGSize{40, 30}, 1);
    }
};

class InputChatTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        auto& sending = ZUNInputChatSending::shared();
        savedSending = sending;
        sending.sendMessage = [this](const std::string& body, const std::shared_ptr<WrenletAccount>& to) {
            std::lock_guard lock(mutex);
            if (!accepting) return false;
            sent.push_back(Json::parse(body));
            recipients.push_back(to->user());
            return true;
        };
        sending.sendImage = [this](const std::shared_ptr<UIImage>&, const std::shared_ptr<WrenletAccount>&,
                                   const std::string& compatible) {
            std::lock_guard lock(mutex);
            images.push_back({PlatformClock::now(), compatible});
        };
        ZUNLoginManager::manager()->setCurrentUser(std::make_shared<ZUNLoginUser>("me", "d1", "t1"));
        ZUNUserInfoManager::manager()->notifyUserInfoDidChangeWithUserInfo(
            ZUNUserInfoModel::modelFromJSON({{"_id", "me"}, {"nickname", "Me"}}));
        window = std::make_shared<UIWindow>(CGRect{{0, 0}, {375, 667}});
        AppWindowTestDelegate::install(window);
        host = std::make_shared<UIViewController>();
        window->setRootViewController(host);
        window->makeKeyAndVisible();
        composer = ZUNInputChatViewController::initWithChatAccount(
            WrenletAccount::accountWithUser("peer", "chat.lantingmail.com"));
        host->addChildViewController(composer);
        host->view()->addSubview(composer->view());
        composer->didMoveToParentViewController(host);
        runUntilIdle();
    }
    void TearDown() override {
        ZUNInputChatSending::shared() = savedSending;
        PlatformTest::TearDown();
    }
    std::string boxText() const { return composer->inputTextView()->text(); }

    ZUNInputChatSending savedSending;
    std::mutex mutex;
    // Whether the chat takes a message (sent or kept).
    bool accepting = true;
    std::vector<Json> sent;
    std::vector<std::string> recipients;
    std::vector<std::pair<double, std::string>> images;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIViewController> host;
    std::shared_ptr<ZUNInputChatViewController> composer;
};

TEST_F(InputChatTest, ANullAccountMakesNoComposer) {
    EXPECT_FALSE(ZUNInputChatViewController::initWithChatAccount(nullptr));
}

// A text the chat could neither send nor keep (the user's chat account is not
// known yet) stays in the box, and a hint says so.
TEST_F(InputChatTest, BlankTextIsRefusedTextIsSentWithItsSpacesAndAnUntakenTextStays) {
    struct Case {
        const char* text;
        bool sent;
        bool accepting = true;
        const char* hint = "不可以发送空白消息";
    };
    const Case cases[] = {{"  \n ", false},
                          {"", false},
                          {" a ", true},
                          {"[微笑]\u200b hi", true},
                          {"not yet", false, false, ZUNInputChatViewController::kNotSentHint}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        sent.clear();
        accepting = c.accepting;
        composer->setInputTextViewText(std::string(c.text), false);
        EXPECT_EQ(composer->trySendMessage(), c.sent);
        if (c.sent) {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0], (Json{{"type", "text"}, {"text", c.text}}));
            EXPECT_EQ(recipients.back(), "peer");
            EXPECT_EQ(boxText(), "");
            EXPECT_FALSE(composer->placeholderLabel()->isHidden());
        } else {
            EXPECT_TRUE(sent.empty());
            EXPECT_EQ(boxText(), c.text);
            EXPECT_EQ(ZUNProgressHUD::currentStatus(), c.hint);
        }
    }
}

TEST_F(InputChatTest, TheReturnKeySendsAndNeverTypesANewline) {
    composer->setInputting(true);
    ASSERT_TRUE(composer->inputTextView()->isFirstResponder());
    typeCharacters(*composer->inputTextView(), "ok\n");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["text"], "ok");
    EXPECT_EQ(boxText(), "");
    // Pasted text with newlines goes in as it is.
    composer->inputTextView()->insertText("a\nb");
    EXPECT_EQ(boxText(), "a\nb");
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_TRUE(composer->inputTextView()->traits().enablesReturnKeyAutomatically);
}

TEST_F(InputChatTest, TheEmojiButtonSwitchesBetweenKeyboardAndPanel) {
    const auto normalImage = [&] { return composer->emojiButton()->imageForState(UIControlStateNormal); };
    EXPECT_EQ(composer->state(), ZUNInputChatStateIdle);
    EXPECT_TRUE(composer->toolBarScrollView()->isHidden());
    composer->setInputting(true);
    EXPECT_EQ(composer->state(), ZUNInputChatStateTyping);
    EXPECT_FALSE(composer->toolBarScrollView()->isHidden());
    EXPECT_EQ(normalImage(), UIImage::imageNamed("btn_comment_sticker"));
    const CGFloat typingHeight = composer->view()->frame().size.height;

    composer->emojiButtonTouched();
    EXPECT_EQ(composer->state(), ZUNInputChatStateEmojiPanel) << "the box's end of editing dropped the state";
    EXPECT_FALSE(composer->inputTextView()->isFirstResponder());
    EXPECT_EQ(normalImage(), UIImage::imageNamed("btn_comment_keyboard"));
    EXPECT_GT(composer->view()->frame().size.height, typingHeight);

    composer->emojiButtonTouched();
    EXPECT_EQ(composer->state(), ZUNInputChatStateTyping);
    EXPECT_TRUE(composer->inputTextView()->isFirstResponder());
    EXPECT_EQ(normalImage(), UIImage::imageNamed("btn_comment_sticker"));

    composer->setInputting(false);
    EXPECT_EQ(composer->state(), ZUNInputChatStateIdle);
    EXPECT_TRUE(composer->toolBarScrollView()->isHidden());
}

TEST_F(InputChatTest, TheEmojiPanelOpensUnderTheBoxAndKeepsItsPageAcrossOpens) {
    const auto panelInTree = [&] {
        const auto panel = composer->inputEmojiViewController();
        return panel && panel->isViewLoaded() && panel->view()->isDescendantOfView(composer->view());
    };
    EXPECT_FALSE(panelInTree()) << "a chat that never opens the panel does not build it";
    composer->setInputting(true);
    advance(1);
    const CGFloat below = ZUNCommentListStyleSheet::currentStyleSheet()->inputCommentTextFieldEdgeInsets().bottom;
    const CGFloat typingHeight = composer->view()->frame().size.height;
    const CGFloat closedTop = CGRectGetMaxY(composer->inputTextView()->frame()) + below;

    composer->emojiButtonTouched();
    ASSERT_TRUE(panelInTree());
    const auto panel = composer->inputEmojiViewController();
    const CGFloat height = ZUNChatStyleSheet::currentStyleSheet()->emojiPanelHeight();
    // The opening moves it from where a closed panel waits, under the box.
    EXPECT_DOUBLE_EQ(panel->view()->layer()->presentationLayer()->frame().origin.y, closedTop);
    advance(1);
    const CGRect open = panel->view()->frame();
    EXPECT_EQ(open, CGRectMake(0, CGRectGetMaxY(composer->inputTextView()->frame()) + below,
                               composer->view()->bounds().size.width, height));
    EXPECT_DOUBLE_EQ(composer->view()->frame().size.height, typingHeight + height);
    EXPECT_DOUBLE_EQ(CGRectGetMaxY(open), composer->view()->bounds().size.height);

    // Picks reach the box; a sticker page greys the box's text.
    panel->charEmojiPickedBlock("😀", nullptr);
    EXPECT_EQ(boxText(), "😀");
    const auto darker = ZUNChatStyleSheet::currentStyleSheet()->colorOfDarkerText();
    const auto greyed = ZUNChatStyleSheet::currentStyleSheet()->colorOfLessDarkText();
    panel->collectionView()->setContentOffset(CGPointMake(10 * 375, 0));
    panel->collectionView()->layoutIfNeeded();
    EXPECT_EQ(*composer->inputTextView()->textColor(), *greyed);

    // Closed and opened again: the same panel on the same page.
    composer->emojiButtonTouched();
    advance(1);
    EXPECT_EQ(*composer->inputTextView()->textColor(), *darker);
    composer->emojiButtonTouched();
    advance(1);
    EXPECT_EQ(composer->inputEmojiViewController(), panel);
    EXPECT_EQ(panel->collectionView()->contentOffset().x, 10 * 375);
    EXPECT_EQ(*composer->inputTextView()->textColor(), *greyed);
    EXPECT_EQ(panel->view()->frame(), open);
}

TEST_F(InputChatTest, ItsViewKeepsTheBoxBottomWhileGrowingAndTellsThePage) {
    int changes = 0;
    composer->properHeightChangedBlock = [&] { ++changes; };
    composer->setInputting(true);
    advance(1);
    const auto bottomOfBox = [&] {
        const auto box = composer->inputTextView();
        return CGRectGetMaxY(box->convertRect(box->bounds(), nullptr));
    };
    const CGFloat before = bottomOfBox();
    const CGFloat heightBefore = composer->view()->frame().size.height;
    composer->setInputTextViewText(std::string(12, 'w') + "\n\n\n\n\n\n\n\n", false);
    EXPECT_GT(composer->view()->frame().size.height, heightBefore);
    EXPECT_NEAR(bottomOfBox(), before, 0.5);
    EXPECT_GT(changes, 0);
}

TEST_F(InputChatTest, LeavingKeepsTheDraftAndSendingRemovesIt) {
    const auto store = ZUNChatDatabase::database();
    const std::string id = composer->wrenletConversationId();
    EXPECT_EQ(id, "me@" + ZUNChatLoginManager::domainName() + "peer@chat.lantingmail.com");
    const auto storedDraft = [&]() -> Json { return store->drafts({id})[0]; };

    composer->setInputTextViewText(std::string(" word "), false);
    composer->saveDraft();
    ASSERT_TRUE(runUntil([&] { return storedDraft() == " word "; }));

    composer->setInputTextViewText(std::string("  "), false);
    composer->saveDraft();
    ASSERT_TRUE(runUntil([&] { return storedDraft().is_null(); }));

    store->saveDraft("to send", id);
    composer->setInputTextViewText(std::string("to send"), false);
    ASSERT_TRUE(composer->trySendMessage());
    ASSERT_TRUE(runUntil([&] { return storedDraft().is_null(); }));
}

TEST_F(InputChatTest, ADraftShowsWhenTheComposerIsBuiltUnlessTheUserTypedFirst) {
    const auto store = ZUNChatDatabase::database();
    auto second = ZUNInputChatViewController::initWithChatAccount(
        WrenletAccount::accountWithUser("peer", "chat.lantingmail.com"));
    store->saveDraft("kept", second->wrenletConversationId());
    (void)second->view();
    ASSERT_TRUE(runUntil([&] { return second->inputTextView()->text() == "kept"; }));
    EXPECT_TRUE(second->placeholderLabel()->isHidden());

    auto third = ZUNInputChatViewController::initWithChatAccount(
        WrenletAccount::accountWithUser("peer", "chat.lantingmail.com"));
    (void)third->view();
    third->setInputTextViewText(std::string("typed"), false);
    ASSERT_TRUE(settle([] { return true; }));
    EXPECT_EQ(third->inputTextView()->text(), "typed");
}

TEST_F(InputChatTest, NinePickedPhotosLeaveOneTenthOfASecondApart) {
    std::vector<std::shared_ptr<ZUNAPCAsset>> photos;
    for (int i = 0; i < 9; ++i) photos.push_back(std::make_shared<InputChatPhoto>());
    const double start = PlatformClock::now();
    composer->sendPickedPhotos(photos);
    for (int i = 0; i < 9; ++i) {
        if (i > 0) advance(0.1);
        ASSERT_TRUE(runUntil([&] {
            std::lock_guard lock(mutex);
            return images.size() >= static_cast<std::size_t>(i + 1);
        }));
    }
    ASSERT_TRUE(settle([] { return true; }));
    ASSERT_EQ(images.size(), 9u);
    EXPECT_NEAR(images.back().first - images.front().first, 0.8, 1e-6);
    EXPECT_NEAR(images.front().first - start, 0, 1e-6);
    EXPECT_EQ(Json::parse(images[0].second)["type"], "image");
}

}  // namespace
