#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "../../../Support/PlatformTest.h"
#include "../../../Support/TextTyping.h"
#include "General/Base/Upload/ZUNImageUploader.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/ZUNCharacterLimitRichTextView.h"
#include "General/Controls/ZUNPlaceholderRichTextView.h"
#include "General/Controls/ZUNTitleDisclosureBarControl.h"
#include "General/Lists/FlowLayout/ZUNFlowLayoutContainerView.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "General/StyleSheets/Areas/ZUNGameForumStyleSheet.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "ScreenTesting.h"
#include "Sections/GameForum/Composer/ZUNGameForumPostPickedImageViewController.h"
#include "Sections/GameForum/Composer/ZUNGameForumPostRewardFlowerViewController.h"
#include "Sections/GameForum/Composer/ZUNGameForumPostViewController.h"
#include "Sections/GameForum/Upload/ZUNGameForumPostDatabase.h"
#include "Sections/GameForum/Upload/ZUNGameForumPostDraft.h"
#include "Sections/GameForum/Upload/ZUNGameForumPostModelUploader.h"
#include "Sections/Shared/Emoji/View/ZUNChatStyleSheet.h"
#include "Sections/Shared/Emoji/View/ZUNInputEmojiViewController.h"
#include "Sections/Shared/Presents/Manager/ZUNPresentManager.h"
#include "Support/HUD/ZUNProgressHUD.h"
#include "Support/ImageCache/ZUNImageCache.h"

namespace {

using Composer = ZUNGameForumPostViewController;
using Images = Composer::Images;

std::shared_ptr<ZUNImageUploader> composerPicture(int i) {
    return ZUNImageUploader::initWithImage(std::make_shared<UIImage>(CGSizeMake(30 + i, 20), 1));
}

Images composerPictures(int count) {
    Images out;
    for (int i = 0; i < count; ++i) out.push_back(composerPicture(i));
    return out;
}

// The composer presented as the forum page presents it, for user "u1" in
// game "g1", against the real draft store.
class PostComposer : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        auto user = std::make_shared<ZUNUserInfoModel>();
        user->userId = "u1";
        ZUNUserInfoManager::manager()->notifyUserInfoDidChangeWithUserInfo(user);
        hold(50);
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        runUntilIdle();
    }
    void TearDown() override {
        waitForDrafts();
        ZUNImageCache::sharedImageCache()->waitForDiskWork();
        PlatformTest::TearDown();
    }
    void hold(std::int64_t flowers) { ZUNPresentManager::manager()->updateServerFlowerCount(flowers, "u1"); }
    void open(Images prePicked = {}, bool withTaker = true) {
        composer = Composer::initWithGameId("g1", std::move(prePicked));
        ASSERT_NE(composer, nullptr);
        if (withTaker)
            composer->setPostModelUploaderCreatedBlock([this](const auto& uploader) { sent.push_back(uploader); });
        root->presentViewController(ZUNUINavigationController::initWithRootViewController(composer), true, nullptr);
        settle();
        waitForDrafts();
    }
    void settle() { settleScreens(window); }
    // Until the draft work queued so far has run and reached the main thread.
    void waitForDrafts() {
        std::atomic<bool> done{false};
        dispatch_async(Composer::draftQueue(), [&done] { done = true; });
        ASSERT_TRUE(runUntil([&] { return done.load(); }, 30));
        runUntilIdle();
    }
    std::shared_ptr<ZUNGameForumPostDraft> storedDraft() {
        std::shared_ptr<ZUNGameForumPostDraft> draft;
        std::atomic<bool> done{false};
        dispatch_async(dispatch_get_global_queue(0, 0), [&] {
            draft = ZUNGameForumPostDatabase::database()->draftWithUserId("u1", "g1");
            done = true;
        });
        EXPECT_TRUE(runUntil([&] { return done.load(); }, 30));
        return draft;
    }
    void storeDraft(const std::string& title, const std::string& content, Images images, std::int64_t reward) {
        auto draft = std::make_shared<ZUNGameForumPostDraft>();
        draft->userId = "u1";
        draft->setGameId(std::string("g1"));
        draft->setTitle(title);
        draft->setContent(content);
        draft->setImageUploaders(std::move(images));
        draft->setRewardFlowerCount(reward);
        std::atomic<bool> done{false};
        dispatch_async(dispatch_get_global_queue(0, 0), [&] {
            EXPECT_TRUE(ZUNGameForumPostDatabase::database()->saveDraft(draft));
            done = true;
        });
        EXPECT_TRUE(runUntil([&] { return done.load(); }, 30));
    }
    std::shared_ptr<UITextView> titleField() const { return composer->titleTextView()->textView(); }
    std::shared_ptr<UITextView> contentField() const { return composer->contentTextView()->textView(); }
    void type(const std::shared_ptr<UITextView>& field, const std::string& text) {
        field->becomeFirstResponder();
        runUntilIdle();
        typeCharacters(*field, text);
        runUntilIdle();
    }
    void tapBarItem(const std::shared_ptr<UIBarButtonItem>& item) {
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->simulateTap());
        settle();
        waitForDrafts();
    }

    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    std::shared_ptr<UIViewController> root = std::make_shared<UIViewController>();
    std::shared_ptr<Composer> composer;
    std::vector<std::shared_ptr<ZUNGameForumPostModelUploader>> sent;
};

// Pre-picked images win over the stored draft, which stays stored until
// "取消" replaces it with what the composer holds.
TEST_F(PostComposer, PrePickedImagesBeatADraftWhichIsReplacedOnLeaving) {
    storeDraft("old title", "old text", {}, 0);
    open(composerPictures(1));
    EXPECT_EQ(composer->title(), std::optional<std::string>("发帖"));
    EXPECT_EQ(composer->currentTitle(), "");
    EXPECT_EQ(composer->images().size(), 1u);
    auto kept = storedDraft();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->title(), std::optional<std::string>("old title"));

    tapBarItem(composer->cancelBarButtonItem());
    EXPECT_EQ(root->presentedViewController(), nullptr);
    auto replaced = storedDraft();
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(replaced->title().value_or(""), "");
    EXPECT_EQ(replaced->content().value_or(""), "");
    EXPECT_EQ(replaced->imageUploaders().size(), 1u);
}

// Twelve pre-picked images: the first nine show.
TEST_F(PostComposer, PrePickedImagesAreCutToNine) {
    auto twelve = composerPictures(12);
    open(twelve);
    ASSERT_EQ(composer->images().size(), 9u);
    EXPECT_EQ(composer->images().front(), twelve.front());
    EXPECT_EQ(composer->images().back(), twelve[8]);
}

// A restored draft's reward comes back only while the balance covers it and
// the configuration offers it; otherwise the bar shows "未悬赏".
TEST_F(PostComposer, ARestoredRewardAboveTheBalanceShowsNone) {
    const struct {
        std::int64_t reward;
        std::int64_t flowers;
        std::int64_t shown;
    } cases[] = {{20, 10, 0}, {5, 10, 5}, {3, 10, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE("reward " + std::to_string(c.reward) + " with " + std::to_string(c.flowers));
        storeDraft("draft title", "", {}, c.reward);
        hold(c.flowers);
        open();
        EXPECT_EQ(composer->currentTitle(), "draft title");
        EXPECT_EQ(composer->flowerRewardChoosedCount(), c.shown);
        if (c.shown == 0) {
            EXPECT_EQ(composer->flowerRewardControl()->hintView(),
                      std::static_pointer_cast<UIView>(composer->flowerRewardEmptyHintLabel()));
            EXPECT_EQ(composer->flowerRewardEmptyHintLabel()->text(), "未悬赏");
        } else {
            EXPECT_EQ(composer->flowerRewardControl()->hintView(),
                      std::static_pointer_cast<UIView>(composer->flowerRewardChoosedCountContainerView()));
            EXPECT_NE(composer->flowerRewardChoosedCountLabel()->text().value_or("").find(std::to_string(c.shown)),
                      std::string::npos);
        }
        tapBarItem(composer->cancelBarButtonItem());
    }
}

// What counts as content when leaving: a title of spaces does not (the
// stored draft goes), content of spaces does (it is kept).
TEST_F(PostComposer, ATitleOfSpacesIsEmpty) {
    const struct {
        const char* name;
        std::string title;
        std::string content;
        bool kept;
    } cases[] = {
        {"title of spaces", "   ", "", false},
        {"content of spaces", "", "   ", true},
        {"nothing", "", "", false},
        {"a title", " t ", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        storeDraft("", "", composerPictures(1), 0);
        hold(0);
        open({});
        // The stored draft showed; take its image away first.
        ASSERT_EQ(composer->images().size(), 1u);
        composer->pickedImageViewController()->deleteImageAt(0);
        if (!c.title.empty()) type(titleField(), c.title);
        if (!c.content.empty()) type(contentField(), c.content);
        tapBarItem(composer->cancelBarButtonItem());
        auto draft = storedDraft();
        EXPECT_EQ(draft != nullptr, c.kept);
        if (draft) {
            EXPECT_EQ(draft->content().value_or(""), c.content);
        }
    }
}

// The limits' messages name the field and the limit and focus the field; the
// content is checked only after the title passed; nothing is sent.
TEST_F(PostComposer, ValidatorMessagesNameTheLimitAndFocusTheField) {
    open();
    type(titleField(), "abc");
    type(contentField(), "0123456789");
    tapBarItem(composer->sendBarButtonItem());
    EXPECT_EQ(ZUNProgressHUD::currentStatus(), std::optional<std::string>("标题最少为4个字符"));
    EXPECT_TRUE(titleField()->isFirstResponder());
    EXPECT_TRUE(sent.empty());
    EXPECT_NE(root->presentedViewController(), nullptr);

    type(titleField(), "d");
    contentField()->becomeFirstResponder();
    retypeText(*contentField(), "short");
    titleField()->becomeFirstResponder();
    tapBarItem(composer->sendBarButtonItem());
    EXPECT_EQ(ZUNProgressHUD::currentStatus(), std::optional<std::string>("内容最少为10个字符"));
    EXPECT_TRUE(contentField()->isFirstResponder());
    EXPECT_TRUE(sent.empty());
}

// Sending hands one uploader over (trimmed title, content as typed, the
// images, the reward, not stored) and leaves; the draft goes, but the image
// files of a restored draft stay for the post that carries them.
TEST_F(PostComposer, SendingHandsOverAndKeepsTheFilesInUse) {
    storeDraft(" A title ", "0123456789 ", composerPictures(2), 5);
    auto stored = storedDraft();
    ASSERT_NE(stored, nullptr);
    std::vector<std::string> files;
    for (const auto& image : stored->imageUploaders()) {
        ASSERT_TRUE(image->URLString());
        files.push_back(*image->URLString());
    }
    open();
    ASSERT_EQ(composer->images().size(), 2u);
    tapBarItem(composer->sendBarButtonItem());
    ASSERT_EQ(sent.size(), 1u);
    const auto& post = sent.front();
    EXPECT_EQ(post->title(), std::optional<std::string>("A title"));
    EXPECT_EQ(post->content(), std::optional<std::string>("0123456789 "));
    EXPECT_EQ(post->gameId(), std::optional<std::string>("g1"));
    EXPECT_EQ(post->userId, std::optional<std::string>("u1"));
    EXPECT_EQ(post->rewardFlowerCount(), 5);
    EXPECT_EQ(post->identifier(), -1);
    EXPECT_EQ(post->imageUploaders().size(), 2u);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(storedDraft(), nullptr);
    for (const auto& file : files) {
        auto url = NSURL::URLWithString(file);
        ASSERT_TRUE(url);
        EXPECT_TRUE(std::filesystem::exists(url->path())) << file;
    }
}

// Without a taker for the post, a send keeps what was written as the draft.
TEST_F(PostComposer, SendingWithoutATakerKeepsTheDraft) {
    open({}, false);
    type(titleField(), "A good title");
    type(contentField(), "A long enough text");
    tapBarItem(composer->sendBarButtonItem());
    EXPECT_EQ(root->presentedViewController(), nullptr);
    auto draft = storedDraft();
    ASSERT_NE(draft, nullptr);
    EXPECT_EQ(draft->title(), std::optional<std::string>("A good title"));
}

// Typed text starts below its field's floating placeholder (the field's top
// inset is one placeholder height), so the placeholder never covers it.
TEST_F(PostComposer, TypedTextStartsBelowTheFloatingPlaceholders) {
    open();
    for (const auto& field : {composer->titleTextView(), composer->contentTextView()}) {
        auto text = field->textView();
        type(text, "冰原第十关求三星阵容");
        window->layoutIfNeeded();
        const auto placeholder = text->placeholderLabel();
        ASSERT_TRUE(placeholder && placeholder->superview());
        const CGFloat placeholderBottom =
            CGRectGetMaxY(placeholder->superview()->convertRect(placeholder->frame(), nullptr));
        const CGFloat firstLineTop = text->convertPoint(CGPointMake(0, text->textContainerInset().top), nullptr).y;
        EXPECT_GE(firstLineTop, placeholderBottom - 0.5);
    }
}

// Return in the title moves to the content and adds nothing to the title.
TEST_F(PostComposer, ReturnInTheTitleMovesToTheContent) {
    open();
    type(titleField(), "ab\n");
    EXPECT_EQ(titleField()->text(), "ab");
    EXPECT_TRUE(contentField()->isFirstResponder());
    EXPECT_EQ(composer->currentTextView(), contentField());
    EXPECT_EQ(composer->inputEmojiViewController()->sendButtonTitle(), "换行");
}

// The input states: typing, the emoji panel and none, with the toolbar and
// the panel height following.
TEST_F(PostComposer, InputStatesFollowTheToolbar) {
    open();
    EXPECT_EQ(composer->state(), ZUNGameForumPostInputStateNone);
    EXPECT_EQ(composer->toolBarView()->alpha(), 0);
    titleField()->becomeFirstResponder();
    settle();
    EXPECT_EQ(composer->state(), ZUNGameForumPostInputStateKeyboard);
    EXPECT_EQ(composer->inputEmojiViewController()->sendButtonTitle(), "下一项");
    EXPECT_GT(composer->inputPanelHeight(), 0);
    EXPECT_EQ(composer->toolBarView()->alpha(), 1);

    EXPECT_TRUE(PlatformTouchSimulator::tap(composer->emojiButton()));
    settle();
    EXPECT_EQ(composer->state(), ZUNGameForumPostInputStateEmoji);
    EXPECT_FALSE(titleField()->isFirstResponder());
    EXPECT_FALSE(composer->inputEmojiViewController()->view()->isHidden());
    EXPECT_DOUBLE_EQ(composer->inputPanelHeight(), ZUNChatStyleSheet::currentStyleSheet()->emojiPanelHeight());

    EXPECT_TRUE(PlatformTouchSimulator::tap(composer->emojiButton()));
    settle();
    EXPECT_EQ(composer->state(), ZUNGameForumPostInputStateKeyboard);
    EXPECT_TRUE(titleField()->isFirstResponder());

    EXPECT_TRUE(PlatformTouchSimulator::tap(composer->endEditingButton()));
    settle();
    EXPECT_EQ(composer->state(), ZUNGameForumPostInputStateNone);
    EXPECT_FALSE(titleField()->isFirstResponder());
    EXPECT_DOUBLE_EQ(composer->inputPanelHeight(), 0);
    EXPECT_EQ(composer->toolBarView()->alpha(), 0);
}

// The reward bar pushes the picker; a pick pops back and shows the count.
TEST_F(PostComposer, TheRewardBarPicksThroughThePicker) {
    hold(7);
    open();
    composer->flowerRewardControl()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    settle();
    auto navigation = composer->navigationController();
    ASSERT_NE(navigation, nullptr);
    auto picker =
        std::dynamic_pointer_cast<ZUNGameForumPostRewardFlowerViewController>(navigation->topViewController());
    ASSERT_NE(picker, nullptr);
    ASSERT_GE(picker->flowerButtons().size(), 2u);
    EXPECT_TRUE(PlatformTouchSimulator::tap(picker->flowerButtons()[1]));
    settle();
    EXPECT_EQ(navigation->topViewController(), composer);
    EXPECT_EQ(composer->flowerRewardChoosedCount(), 5);
    EXPECT_EQ(composer->flowerRewardControl()->hintView(),
              std::static_pointer_cast<UIView>(composer->flowerRewardChoosedCountContainerView()));
}

// The content field never gets lower than its minimum, however little room
// the keyboard leaves.
TEST_F(PostComposer, TheContentKeepsItsMinimumHeight) {
    open();
    type(contentField(), std::string(40, '\n'));
    settle();
    EXPECT_GE(composer->contentTextView()->frame().size.height,
              ZUNGameForumStyleSheet::currentStyleSheet()->postContentTextViewMinimumHeight());
}

}  // namespace
