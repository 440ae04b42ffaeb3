#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/Json.h"
#include "Platform/UIKit/UITextView.h"
#include "Platform/UIKit/UIViewController.h"
#include "Sections/Shared/Comments/View/ZUNNextResponderDelegatedView.h"
#include "Sections/Shared/Comments/ViewController/ZUNCommentComposeManager.h"
#include "Sections/Shared/Comments/ViewController/ZUNInputCommentFieldView.h"
#include "Sections/Shared/Comments/ViewController/ZUNInputCommentPickedImageView.h"
#include "Sections/Shared/Comments/ViewController/ZUNInputCommentToolbar.h"

class DispatchQueue;
class NSNotification;
class UIButton;
class UIImageView;
class UILabel;
class UIScrollView;
class ZUNCommentDraftLoader;
class ZUNCommentModel;
class ZUNCommentModelUploader;
class ZUNFlowLayoutContainerView;
class ZUNImageUploader;
class ZUNInputCommentViewControllerLeftViewManager;
class ZUNInputEmojiViewController;
class ZUNInputPickedImageViewController;
class ZUNWarningLengthFlowRichTextView;

// The composer's states.
using ZUNInputCommentState = long;
inline constexpr ZUNInputCommentState ZUNInputCommentStateIdle = 0;    // text field not editing, no toolbar
inline constexpr ZUNInputCommentState ZUNInputCommentStateTyping = 1;  // keyboard up, toolbar above the field
inline constexpr ZUNInputCommentState ZUNInputCommentStateEmoji = 2;   // emoji panel in the keyboard's place

// The side tags of two-sided (PK) articles.
inline constexpr const char* ZUNCommentTagPKRed = "article-pk0";
inline constexpr const char* ZUNCommentTagPKBlue = "article-pk1";

// The comment input bar: a text field that grows with its text (up to the
// style sheet's maximum, then it scrolls), a toolbar with an add-image and an
// emoji button, a strip of picked pictures floating above the bar, an emoji
// panel in the keyboard's place and a full-screen touch area above the bar
// that closes it.
//
// The owner adds it as a child controller, adds its view and gives the view
// its first frame at its bottom edge (properHeight() high); from then on the
// bar changes its own height keeping its bottom edge, and reports each change
// through inputTextViewHeightChangedBlock. While its view is visible it
// follows the keyboard: under the text field lies what the keyboard (or the
// emoji panel) covers.
//
// Sending: the Send key (or the panel's send button) checks the interval
// since the last comment sent on this device and the comment limits, then
// makes a ZUNCommentModelUploader of the text and pictures, hands it to
// willUploadBlock (the owner lists it and may start it) and starts it. The
// owner decides whether a failed comment is kept in the uploads store.
//
// Drafts (kept by its ZUNCommentComposeManager, with the target and the
// sending): what is typed is kept per user, target, type and reply target in
// the uploads store (ZUNCommentModelUploaderDatabase), saved when the reply
// target changes or the controller goes, and brought back when a reply
// target is set or editing begins on the object itself. With
// checkLastReplyFailure a reply target without a draft brings back the last
// stored failed reply to it, which is then sent again as the same uploader.
//
// Threads: everything runs on the main thread; delayed steps go to the main
// queue. The store calls (blocking) run in order on draftQueue(); a draft
// load reads the store there and applies its result on the main thread only
// while sequenceNumber() is unchanged, so a load overtaken by clearTargets
// or a newer load changes nothing. Blocks handed to the strip, the emoji
// panel, the buttons and the keyboard hold the controller weakly; the login
// pop-up's blocks and the delayed steps hold it until they have run; store
// blocks hold only copies.
class ZUNInputCommentViewController : public UIViewController,
                                      public UITextViewDelegate,
                                      public ZUNNextResponderDelegateEligible {
public:
    static std::shared_ptr<ZUNInputCommentViewController> create();
    ZUNInputCommentViewController();
    ~ZUNInputCommentViewController() override;

    // The key under which the bar follows the keyboard.
    static constexpr const char* kKeyboardAnimationKey = "ZUNInputCommentViewController";
    // Delays on the main queue.
    static constexpr double kCommentDelay = 0.05;
    static constexpr double kPickerDelay = 0.05;
    static constexpr double kBuddyScrollDelay = 0.1;
    static constexpr double kHeightAnimationDuration = 0.45;
    static constexpr double kPickedImageAnimationDuration = ZUNInputCommentPickedImageView::kAnimationDuration;

    // The commented object, its target type and the side tag.
    // What the composer writes for and keeps: target, reply target, drafts, sending.
    const std::shared_ptr<ZUNCommentComposeManager>& composeManager() const { return manager_; }
    const std::string& objId() const { return manager_->objId; }
    const std::string& type() const { return manager_->type; }
    const std::optional<std::string>& tag() const { return manager_->tag; }
    // The tag alone (the side chooser's flips).
    void setTag(std::optional<std::string> tag) { manager_->tag = std::move(tag); }
    // Sets the target. A new object id or type first gives up the reply
    // target (its content is saved as a draft, the composer is emptied) and
    // makes tagChangedByUser false; a new type makes the left-view manager of
    // that type (none for most types: the side chooser of "article-pk").
    // Always: the tag as given, the placeholder and the left view brought up
    // to date.
    void setObjId(const std::string& objId, const std::string& type, std::optional<std::string> tag = std::nullopt);
    // The page's side, unless the user chose one with the side button since
    // the target was set: then false and nothing changes.
    bool setTagIfNotChangedByUser(const std::optional<std::string>& tag);
    bool tagChangedByUser() const { return tagChangedByUser_; }
    void setTagChangedByUser(bool changed) { tagChangedByUser_ = changed; }
    // The view at the left end of the text field (null: none). The text field
    // then starts after the view's width at installation.
    const std::shared_ptr<UIView>& leftView() const { return field_ ? field_->leftView() : noView<UIView>(); }
    void setLeftView(std::shared_ptr<UIView> view);
    const std::shared_ptr<ZUNInputCommentViewControllerLeftViewManager>& leftViewManager() const {
        return leftViewManager_;
    }

    // Fully transparent while idle.
    bool hideAutomatically() const { return hideAutomatically_; }
    void setHideAutomatically(bool hide);
    bool canSendImage() const { return canSendImage_; }
    void setCanSendImage(bool canSend);
    // A reply target without a draft brings back the last stored failed
    // reply to it.
    bool checkLastReplyFailure = false;
    // The most pictures one comment carries.
    std::size_t maximumImageCount = 3;
    // Runs with each comment to send before it is started.
    std::function<void(const std::shared_ptr<ZUNCommentModelUploader>&)> willUploadBlock;
    // After every height change: whether it was animated, and the bar's new
    // height.
    std::function<void(bool animated, CGFloat height)> inputTextViewHeightChangedBlock;
    // A scroll view of the owner (the comment table) scrolled to show
    // buddyScrollViewRectToShow 0.1 s after editing begins.
    std::weak_ptr<UIScrollView> buddyScrollView;
    CGRect buddyScrollViewRectToShow = CGRectZero;
    // Raised when the view loads and by every clearTargets; a draft load
    // applies its result only while it is unchanged.
    std::uint64_t sequenceNumber() const { return manager_->sequenceNumber(); }

    // The user defaults key of the time (seconds since 1970) of the last
    // comment sent on this device; removed at every change of the logged-in
    // user.
    static constexpr const char* kSendTimeKey = ZUNCommentComposeManager::kSendTimeKey;
    // The serial queue of every composer's store calls, in the order made.
    static std::shared_ptr<DispatchQueue> draftQueue() { return ZUNCommentComposeManager::draftQueue(); }

    // The reply target: the comment answered (null: a comment on the object
    // itself) and the list row the reply was started from (compared by
    // identity only). The placeholder then reads "回复<nickname>：".
    const std::shared_ptr<ZUNCommentModel>& targetCommentModelToReply() const { return manager_->replyTarget; }
    const std::shared_ptr<NSObject>& targetReferenceCommentModelOrUploader() const { return manager_->replyReference; }
    // Nothing when both stay (the same comment identifier, the same row).
    // Otherwise the composer's content is saved for the old key (or its draft
    // deleted when empty), the composer is emptied when the answered comment
    // changes (moving between rows of one comment keeps the text), and the new
    // key's draft is loaded (with both null: when editing next begins).
    void setTargetCommentModelToReply(std::shared_ptr<ZUNCommentModel> comment, std::shared_ptr<NSObject> reference);
    // A failed reply brought back for editing (null otherwise; cleared by
    // every send).
    const std::shared_ptr<ZUNCommentModelUploader>& uploader() const { return manager_->uploader; }
    // From a send, or from giving up the reply target, until editing next
    // begins: an empty composer then deletes no draft or failed reply.
    bool nilReplyTargetDraftPending() const { return manager_->nilReplyTargetDraftPending; }
    // Only while trySendComment collapses the bar and sends.
    bool aboutToSendComment() const { return aboutToSendComment_; }

    ZUNInputCommentState state() const { return state_; }
    // The height under the text field inside the bar: what the keyboard
    // covers while typing, the emoji panel's height in the emoji state, else 0.
    CGFloat inputPanelHeight() const { return inputPanelHeight_; }
    // The last keyboard-will-show end frame moved up by the bar's height and
    // that much taller (bar and keyboard together); zero before any.
    CGRect keyboardEndFrame() const;
    const Json& keyboardFrameNotificationUserInfo() const { return keyboardFrameNotificationUserInfo_; }

    // Starts composing on the set target: nothing without an object id and a
    // type; else the placeholder, and 0.05 s later the typing state.
    void comment();
    void commentWithBuddyScrollView(const std::shared_ptr<UIScrollView>& scrollView, CGRect targetRect);
    void enterState(ZUNInputCommentState state);

    // The strip's pictures: replaced, or appended.
    void setPickedImages(std::vector<std::shared_ptr<ZUNImageUploader>> images);
    void appendImages(const std::vector<std::shared_ptr<ZUNImageUploader>>& images);
    std::size_t pickedImageCount() const;

    // The bar's height with nothing under the text field.
    CGFloat properHeight() const;
    void adjustInputViewHeightAnimated(bool animated);
    void updateUI();

    // While suppressed (a counter), the text field's editing calls neither
    // begin nor end the comment and the bar does not follow the keyboard.
    void suppressTextViewMessage();
    void unsuppressTextViewMessage();
    bool textViewMessageSuppressed() const { return textViewUpdatePending_ > 0; }
    std::int64_t textViewUpdatePending() const { return textViewUpdatePending_; }

    virtual bool shouldShowToolbar() const { return true; }
    // Whether the bar holds text (white space counts) or pictures.
    bool currentHasContent() const;
    // The text as it is sent: emoji shown as pictures give back their tags.
    std::string composedText() const;
    // The Send key's and the emoji panel's send button's action: within the
    // interval since the last comment the hint shows and the bar collapses
    // (content kept); a text the comment limits refuse shows why and the bar
    // stays open; otherwise the bar collapses and the comment is sent.
    virtual void trySendComment();
    // False (with the configured hint) while the interval since the last
    // comment sent has not passed; stores nothing.
    bool checkAndUpdateSendCommentInterval();
    // Pictures with an empty text pass; any other text must pass the
    // comment limits (else the limits' message shows).
    bool validateInput();
    // Nothing without text and pictures; else makes the uploader, runs
    // willUploadBlock, starts it, stores the send time and empties the
    // composer.
    void sendComment();
    // The uploader to send (the one brought back, or a new one) with the
    // composer's target, text, reply target, user, tag and pictures.
    void makeUploader();
    // The draft of the current key with the composer's text and pictures.
    std::shared_ptr<ZUNCommentDraftLoader> makeDraft() const;
    // Saves what the composer holds for the current key, or deletes that
    // key's draft (or the failed reply being edited) when it holds nothing
    // (unless nilReplyTargetDraftPending). Asynchronous, on draftQueue().
    void updateDraftOrUploader();
    // Loads the current key's draft (or the last failed reply) and shows it
    // when the composer is still empty; the loaded draft leaves the store.
    void updateUIWithDraftOrUploader();
    // Empties the composer: reply target, text, pictures, the brought-back
    // uploader and the companion scroll view; drops draft loads under way.
    // Deletes nothing from the store.
    virtual void clearTargets();
    void beginComment();
    void endComment();
    void endReplyComment() {}
    std::string defaultPlaceholder() const;
    void updateInputTextViewPlaceholder();
    void setPlaceholderToInputTextView(const std::string& placeholder);
    void scrollInputTextViewToSelection();

    // Buttons' actions.
    void addImageButtonTouched();
    void emojiButtonTouched();
    void dismissKeyboardButtonTouched();

    // Views.
    const std::shared_ptr<UIView>& inputViewContainerView() const { return inputViewContainerView_; }
    const std::shared_ptr<ZUNWarningLengthFlowRichTextView>& inputTextView() const { return inputTextView_; }
    const std::shared_ptr<UILabel>& inputViewPlaceholderLabel() const { return inputViewPlaceholderLabel_; }
    const std::shared_ptr<UIButton>& invisibleCommentButton() const { return invisibleCommentButton_; }
    // The toolbar (ZUNInputCommentToolbar) and its views; null before the view loads.
    const std::shared_ptr<ZUNInputCommentToolbar>& toolBarScrollView() const { return toolbar_; }
    const std::shared_ptr<ZUNFlowLayoutContainerView>& toolBarContainerView() const {
        return toolbar_ ? toolbar_->containerView() : noView<ZUNFlowLayoutContainerView>();
    }
    const std::shared_ptr<UIButton>& addImageButton() const {
        return toolbar_ ? toolbar_->addImageButton() : noView<UIButton>();
    }
    const std::shared_ptr<UIButton>& addEmojiButton() const {
        return toolbar_ ? toolbar_->addEmojiButton() : noView<UIButton>();
    }
    const std::shared_ptr<ZUNInputEmojiViewController>& inputEmojiViewController() const {
        return inputEmojiViewController_;
    }
    const std::shared_ptr<UIButton>& dismissKeyboardButton() const { return dismissKeyboardButton_; }
    const std::shared_ptr<ZUNInputPickedImageViewController>& pickedImageViewController() const {
        return pickedImageViewController_;
    }
    const std::shared_ptr<ZUNInputCommentPickedImageView>& pickedImageContainerView() const {
        return pickedImageContainerView_;
    }
    const std::shared_ptr<UIImageView>& pickedImageBorderImageView() const {
        return pickedImageContainerView_ ? pickedImageContainerView_->borderImageView() : noView<UIImageView>();
    }

    // UIViewController.
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

    // UITextViewDelegate: editing begins only with a user logged in; "\n"
    // sends instead of being typed.
    bool textViewShouldBeginEditing(const std::shared_ptr<UITextView>& textView) override;
    void textViewDidBeginEditing(const std::shared_ptr<UITextView>& textView) override;
    void textViewDidEndEditing(const std::shared_ptr<UITextView>& textView) override;
    bool textViewShouldChangeTextInRange(const std::shared_ptr<UITextView>& textView, NSRange range,
                                         const std::string& text) override;
    void textViewDidChange(const std::shared_ptr<UITextView>& textView) override;

    // ZUNNextResponderDelegateEligible: the bar, the visible strip and, while
    // not idle, the dismiss area above the bar.
    std::optional<bool> pointInside(CGPoint point, const std::shared_ptr<UIEvent>& event) override;

private:
    template <class View>
    static const std::shared_ptr<View>& noView() {
        static const std::shared_ptr<View> none;
        return none;
    }
    void createComponents();
    void updateToolbar();
    void updateAddImageButton();
    void updatePickedImageView();
    void updateDismissButton();
    // follow false ignores applyAtOnce.
    void observeKeyboardChange(bool follow, bool applyAtOnce);
    void keyboardFrameWillChange(CGRect keyboardFrame);
    void keyboardWillShow(const NSNotification& notification);
    void keyboardWillHide(const NSNotification& notification);
    void emojiPicked(const std::string& text, const std::optional<std::string>& packName);
    CGFloat textHeight() const;

    // The strip's pictures.
    std::vector<std::shared_ptr<ZUNImageUploader>> pickedImages() const;

    // The target, the reply target, the drafts and the sending.
    std::shared_ptr<ZUNCommentComposeManager> manager_;
    bool aboutToSendComment_ = false;
    bool tagChangedByUser_ = false;
    std::shared_ptr<ZUNInputCommentViewControllerLeftViewManager> leftViewManager_;
    bool hideAutomatically_ = false;
    bool canSendImage_ = true;
    ZUNInputCommentState state_ = ZUNInputCommentStateIdle;
    CGFloat inputPanelHeight_ = 0;
    std::int64_t textViewUpdatePending_ = 0;
    Json keyboardFrameNotificationUserInfo_;
    bool observingKeyboardNotifications_ = false;
    // The bar's own layout pass (viewDidLayoutSubviews) inside an adjustment.
    bool adjustingHeight_ = false;

    // The field (the container of the text view, placeholder, toolbar and left view).
    std::shared_ptr<ZUNInputCommentFieldView> field_;
    std::shared_ptr<UIView> inputViewContainerView_;
    std::shared_ptr<ZUNWarningLengthFlowRichTextView> inputTextView_;
    std::shared_ptr<UILabel> inputViewPlaceholderLabel_;
    std::shared_ptr<UIButton> invisibleCommentButton_;
    std::shared_ptr<ZUNInputCommentToolbar> toolbar_;
    std::shared_ptr<ZUNInputEmojiViewController> inputEmojiViewController_;
    std::shared_ptr<UIButton> dismissKeyboardButton_;
    std::shared_ptr<ZUNInputPickedImageViewController> pickedImageViewController_;
    std::shared_ptr<ZUNInputCommentPickedImageView> pickedImageContainerView_;
};
