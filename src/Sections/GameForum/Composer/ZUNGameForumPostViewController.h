#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UIGestureRecognizer.h"
#include "Platform/UIKit/UITextView.h"

class NSLayoutConstraint;
class UIBarButtonItem;
class UIButton;
class UILabel;
class UIScrollView;
class UITapGestureRecognizer;
class ZUNCharacterLimitRichTextView;
class ZUNFlowLayoutContainerView;
class ZUNGameForumPostDraft;
class ZUNGameForumPostModelUploader;
class ZUNGameForumPostPickedImageViewController;
class ZUNImageUploader;
class ZUNInputEmojiViewController;
class ZUNTitleDisclosureBarControl;

enum ZUNGameForumPostInputState : long {
    ZUNGameForumPostInputStateNone = 0,
    ZUNGameForumPostInputStateKeyboard = 1,
    ZUNGameForumPostInputStateEmoji = 2,
};

// The composer of a new post in one game's forum ("发帖"): a title, a text
// with emoji, up to nine images and an optional flower reward. It publishes
// nothing itself: sending checks both texts against the validators'
// "forum_thread_title" and "forum_thread_content" limits (a failure names the
// limit and focuses the field), hands a new uploader (identifier -1, not
// stored) to postModelUploaderCreatedBlock and leaves; the opener starts it.
//
// Drafts, one per user and game: the stored draft is shown when the view
// loads, but only while the composer is still empty (pre-picked images or
// text typed meanwhile win). "取消" keeps what is there as the draft
// (replacing the stored one), or removes the draft when there is nothing; a
// send removes it without deleting the image files the new post carries.
// Without a taker for the post (no block), a send keeps the draft as "取消"
// would, so nothing typed is lost. Draft work runs in order on draftQueue()
// (a background queue) with values taken on the main thread; failures are
// silent.
//
// The opener presents it as the root of a new ZUNUINavigationController;
// it leaves by itself (exit). Main thread only; the blocks it hands out hold
// it weakly.
class ZUNGameForumPostViewController : public ZUNUIViewController,
                                       public UIGestureRecognizerDelegate,
                                       public UITextViewDelegate {
public:
    using Images = std::vector<std::shared_ptr<ZUNImageUploader>>;
    using UploaderCreatedBlock = std::function<void(const std::shared_ptr<ZUNGameForumPostModelUploader>&)>;
    static constexpr const char* kTitle = "发帖";
    static constexpr const char* kTitlePlaceholder = "标题";
    static constexpr const char* kContentPlaceholder = "内容";
    static constexpr const char* kNoRewardHint = "未悬赏";
    static constexpr double kAnimationDuration = 0.45;

    // None when the game id is empty.
    static std::shared_ptr<ZUNGameForumPostViewController> initWithGameId(const std::string& gameId);
    static std::shared_ptr<ZUNGameForumPostViewController> initWithGameId(const std::string& gameId,
                                                                          Images prePickedImages);
    ZUNGameForumPostViewController(PassKey<ZUNGameForumPostViewController>, std::string gameId, Images prePickedImages);
    ~ZUNGameForumPostViewController() override;

    const std::string& gameId() const { return gameId_; }
    const Images& prePickedImages() const { return prePickedImages_; }

    // Called once, on the main thread, with the new uploader just before the
    // composer leaves.
    UploaderCreatedBlock postModelUploaderCreatedBlock;
    void setPostModelUploaderCreatedBlock(UploaderCreatedBlock block);

    // The serial background queue of the composers' draft work.
    static const dispatch_queue_t& draftQueue();

    // Parts.
    const std::shared_ptr<ZUNCharacterLimitRichTextView>& titleTextView() const { return titleTextView_; }
    const std::shared_ptr<ZUNCharacterLimitRichTextView>& contentTextView() const { return contentTextView_; }
    const std::shared_ptr<ZUNGameForumPostPickedImageViewController>& pickedImageViewController() const {
        return pickedImageViewController_;
    }
    const std::shared_ptr<ZUNInputEmojiViewController>& inputEmojiViewController() const {
        return inputEmojiViewController_;
    }
    const std::shared_ptr<ZUNTitleDisclosureBarControl>& flowerRewardControl() const { return flowerRewardControl_; }
    const std::shared_ptr<UILabel>& flowerRewardEmptyHintLabel() const { return flowerRewardEmptyHintLabel_; }
    const std::shared_ptr<ZUNFlowLayoutContainerView>& flowerRewardChoosedCountContainerView() const {
        return flowerRewardChoosedCountContainerView_;
    }
    const std::shared_ptr<UILabel>& flowerRewardChoosedCountLabel() const { return flowerRewardChoosedCountLabel_; }
    const std::shared_ptr<UIBarButtonItem>& sendBarButtonItem() const { return sendBarButtonItem_; }
    const std::shared_ptr<UIBarButtonItem>& cancelBarButtonItem() const { return cancelBarButtonItem_; }
    const std::shared_ptr<UIView>& toolBarView() const { return toolBarView_; }
    const std::shared_ptr<UIButton>& emojiButton() const { return emojiButton_; }
    const std::shared_ptr<UIButton>& endEditingButton() const { return endEditingButton_; }
    const std::shared_ptr<UITapGestureRecognizer>& tapGestureRecognizer() const { return tapGestureRecognizer_; }
    CGFloat inputPanelHeight() const { return inputPanelHeight_; }
    ZUNGameForumPostInputState state() const { return state_; }
    std::shared_ptr<UITextView> currentTextView() const { return currentTextView_.lock(); }

    // Values.
    std::int64_t flowerRewardChoosedCount() const { return flowerRewardChoosedCount_; }
    // 0 when above the balance or not among the configured options.
    void setFlowerRewardChoosedCount(std::int64_t count);
    // The title without leading and trailing white space and line breaks.
    std::string currentTitle() const;
    // The content as typed (not trimmed).
    std::string currentContent() const;
    Images images() const;
    // A trimmed title, any content, an image or a reward.
    bool hasContent() const;
    // Whether the stored draft was shown or found missing since loading began.
    bool draftLoaded() const { return draftLoaded_; }

    // Actions.
    void touchSendBarButtonItem();
    void touchCancelBarButtonItem();
    void flowerRewardControlTouched();
    void emojiButtonTouched();
    void endEditing();
    void enterState(ZUNGameForumPostInputState state);
    // Ends editing and goes back (dismissing the presented navigation).
    void exit();

    // Layout.
    void updateContentTextViewLayout();
    void updateAddImageContainerView();

    // UIViewController.
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

    // UITextViewDelegate (both fields' inner text views).
    void textViewDidBeginEditing(const std::shared_ptr<UITextView>& textView) override;
    bool textViewShouldChangeTextInRange(const std::shared_ptr<UITextView>& textView, NSRange range,
                                         const std::string& text) override;
    void textViewDidChange(const std::shared_ptr<UITextView>& textView) override;

    // UIGestureRecognizerDelegate: the end-editing tap begins only off the
    // fields, the bars, the panel and the grid's items.
    bool gestureRecognizerShouldBegin(const std::shared_ptr<UIGestureRecognizer>& recognizer) override;

private:
    void createNavigationItems();
    void createTitleTextView();
    void createContentTextView();
    void createPickedImageView();
    void createFlowerRewardControl();
    void createToolbar();
    void createEmojiPanel();
    void emojiPicked(const std::string& text, const std::optional<std::string>& packName);
    void insertIntoCurrentTextView(const std::string& text);
    void updateToolbar();
    void followKeyboard(bool follow, bool applyAtOnce);
    void keyboardFrameWillChange(CGRect keyboardFrame);
    void animate(std::function<void()> animations);
    bool validateInput();
    std::shared_ptr<ZUNGameForumPostDraft> makeDraft() const;
    void saveDraft();
    void removeDraft();
    void loadDraft();
    void updateUIForDraft(const std::shared_ptr<ZUNGameForumPostDraft>& draft);
    std::string currentUserId() const;

    std::string gameId_;
    Images prePickedImages_;
    std::shared_ptr<ZUNCharacterLimitRichTextView> titleTextView_;
    std::shared_ptr<ZUNCharacterLimitRichTextView> contentTextView_;
    std::shared_ptr<NSLayoutConstraint> titleTopConstraint_;
    std::shared_ptr<NSLayoutConstraint> contentHeightConstraint_;
    std::shared_ptr<NSLayoutConstraint> gridHeightConstraint_;
    std::shared_ptr<ZUNGameForumPostPickedImageViewController> pickedImageViewController_;
    std::shared_ptr<ZUNInputEmojiViewController> inputEmojiViewController_;
    std::shared_ptr<ZUNTitleDisclosureBarControl> flowerRewardControl_;
    std::shared_ptr<UILabel> flowerRewardEmptyHintLabel_;
    std::shared_ptr<ZUNFlowLayoutContainerView> flowerRewardChoosedCountContainerView_;
    std::shared_ptr<UILabel> flowerRewardChoosedCountLabel_;
    std::int64_t flowerRewardChoosedCount_ = 0;
    std::shared_ptr<UIBarButtonItem> sendBarButtonItem_;
    std::shared_ptr<UIBarButtonItem> cancelBarButtonItem_;
    std::shared_ptr<UIView> toolBarView_;
    std::shared_ptr<UIScrollView> toolBarScrollView_;
    std::shared_ptr<ZUNFlowLayoutContainerView> toolBarContainerView_;
    std::shared_ptr<UIButton> emojiButton_;
    std::shared_ptr<UIButton> endEditingButton_;
    std::shared_ptr<UITapGestureRecognizer> tapGestureRecognizer_;
    CGFloat inputPanelHeight_ = 0;
    ZUNGameForumPostInputState state_ = ZUNGameForumPostInputStateNone;
    std::weak_ptr<UITextView> currentTextView_;
    bool draftLoaded_ = true;
    std::uint64_t draftLoadSequence_ = 0;
    bool left_ = false;
};
