#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "Platform/UIKit/UITextView.h"

class NSLayoutConstraint;
class UIButton;
class UIImage;
class UILabel;
class UIScrollView;
class WrenletAccount;
class ZUNAPCAsset;
class ZUNAttachToKeyboardController;
class ZUNEmojiPack;
class ZUNFlowLayoutContainerView;
class ZUNForwardingActionTextView;
class ZUNInputEmojiViewController;

// The composer's input states.
using ZUNInputChatState = std::int64_t;
inline constexpr ZUNInputChatState ZUNInputChatStateIdle = 0;        // keyboard down, no toolbar
inline constexpr ZUNInputChatState ZUNInputChatStateTyping = 1;      // keyboard up, toolbar shown
inline constexpr ZUNInputChatState ZUNInputChatStateEmojiPanel = 2;  // emoji panel under the text box

// What the composer hands on. Texts and stickers go to the chat login's
// sendMessage (sent when connected, else kept until the chat connects; false:
// neither), images to the shared library's message manager; tests install
// their own.
struct ZUNInputChatSending {
    std::function<bool(const std::string& body, const std::shared_ptr<WrenletAccount>& to)> sendMessage;
    std::function<void(const std::shared_ptr<UIImage>& image, const std::shared_ptr<WrenletAccount>& to,
                       const std::string& compatibleContent)>
        sendImage;

    static ZUNInputChatSending& shared();
};

// The input bar at the bottom of a chat: a text box growing with its text, a
// toolbar band with a photo and an emoji button, and the emoji panel under
// the box (built when it first opens: most chats never open it). It sends
// to the one peer of the chat: text (the box's text as typed, refused when
// blank) and emoticons picked in the panel through the chat login (which
// keeps them until the chat connects), and up to 9 photos at a time, 0.1 s
// apart, through the chat library. What is typed and not sent is the
// conversation's draft: loaded after the view is built (never over text
// typed meanwhile), saved when the view disappears, removed before a text
// message leaves.
//
// The composer places and sizes its own view: it rides on the keyboard, grows
// upwards from the box's bottom edge, and calls properHeightChangedBlock
// whenever its view moves or changes size. The chat page adds it as a child,
// adds its view, and sets inputting to false when the list is tapped or
// dragged.
//
// Main thread only; draft reads and writes and the preparation of an image's
// upload copy run on a global queue with values taken beforehand. Blocks
// given to the panel, the buttons and the queues hold the composer weakly.
class ZUNInputChatViewController : public ZUNUIViewController, public UITextViewDelegate {
public:
    // Null for a null account.
    static std::shared_ptr<ZUNInputChatViewController> initWithChatAccount(
        const std::shared_ptr<WrenletAccount>& chatAccount);
    explicit ZUNInputChatViewController(std::shared_ptr<WrenletAccount> chatAccount);
    ~ZUNInputChatViewController() override;

    static constexpr std::size_t kMaximumPickedPhotos = 9;
    static constexpr double kPhotoSendSpacing = 0.1;
    static constexpr const char* kPlaceholderText = "说点什么";
    static constexpr const char* kBlankMessageHint = "不可以发送空白消息";
    // A message that could be neither sent nor kept (the user's chat account
    // is not known yet); the text stays in the box.
    static constexpr const char* kNotSentHint = "消息未能发出，请稍候再试";

    const std::shared_ptr<WrenletAccount>& chatAccount() const { return chatAccount_; }

    // The state machine: a change animates the layout (spring, 0.5 s), moves
    // the first responder, swaps the emoji button's images and the text
    // colour. Setting the current state does nothing.
    ZUNInputChatState state() const { return state_; }
    void setState(ZUNInputChatState state);
    // Not idle. true while idle goes to typing; false while typing or in the
    // panel goes to idle; the current value does nothing.
    bool inputting() const { return state_ != ZUNInputChatStateIdle; }
    void setInputting(bool inputting);

    // Called whenever the composer's view moves or changes size.
    std::function<void()> properHeightChangedBlock;

    // Puts the text into the box (none clears it) and lays out again.
    void setInputTextViewText(const std::optional<std::string>& text, bool animated);
    // Sends the box's text as a text message unless it is blank (the hint
    // shows and the text stays); clears the draft first and the box after.
    // A text that could be neither sent nor kept stays in the box (a hint
    // says so; false).
    bool trySendMessage();

    // The conversation identifier of the drafts store for this chat.
    std::string wrenletConversationId() const;

    // Views (built when the view loads; the emoji panel's controller when
    // the panel first opens, null until then).
    const std::shared_ptr<ZUNForwardingActionTextView>& inputTextView() const { return inputTextView_; }
    const std::shared_ptr<UILabel>& placeholderLabel() const { return placeholderLabel_; }
    const std::shared_ptr<UIView>& topSeperatorLineView() const { return topSeperatorLineView_; }
    const std::shared_ptr<UIScrollView>& toolBarScrollView() const { return toolBarScrollView_; }
    const std::shared_ptr<ZUNFlowLayoutContainerView>& toolBarContainerView() const { return toolBarContainerView_; }
    const std::shared_ptr<UIButton>& imageButton() const { return imageButton_; }
    const std::shared_ptr<UIButton>& emojiButton() const { return emojiButton_; }
    const std::shared_ptr<ZUNInputEmojiViewController>& inputEmojiViewController() const {
        return inputEmojiViewController_;
    }
    const std::shared_ptr<ZUNAttachToKeyboardController>& attachToKeyboardController() const {
        return attachToKeyboardController_;
    }

    // The buttons' actions.
    void imageButtonTouched();
    void emojiButtonTouched();
    // Sends photos in the order given, i × 0.1 s after the first.
    void sendPickedPhotos(const std::vector<std::shared_ptr<ZUNAPCAsset>>& photos);
    void sendEmoticonMessageWithEmoticonPack(const std::shared_ptr<ZUNEmojiPack>& pack, std::int64_t index);
    void sendImageMessage(const std::shared_ptr<ZUNAPCAsset>& photo);

    // Drafts.
    void loadDraft();
    void saveDraft();
    void clearDraft();

    // UIViewController.
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // UITextViewDelegate: editing begins only with a user logged in (else the
    // login pop-up); "\n" sends instead of being typed.
    bool textViewShouldBeginEditing(const std::shared_ptr<UITextView>& textView) override;
    bool textViewShouldEndEditing(const std::shared_ptr<UITextView>& textView) override;
    void textViewDidChange(const std::shared_ptr<UITextView>& textView) override;
    bool textViewShouldChangeTextInRange(const std::shared_ptr<UITextView>& textView, NSRange range,
                                         const std::string& text) override;

    virtual bool shouldShowToolbar() const { return true; }

private:
    void createComponents();
    void createTopSeperatorView();
    void createInputTextView();
    void createToolbarView();
    void createEmojiPanel();
    void updateLayout();
    void updateToolbar();
    void updateInputTextView(bool animated);
    void updateInputTextViewHeight(bool animated);
    void updateInputTextViewTextColor();
    bool validateItem();
    bool sendMessage();
    void emojiPicked(const std::string& text, const std::shared_ptr<ZUNEmojiPack>& pack);

    std::shared_ptr<WrenletAccount> chatAccount_;
    ZUNInputChatState state_ = ZUNInputChatStateIdle;

    std::shared_ptr<ZUNForwardingActionTextView> inputTextView_;
    std::shared_ptr<UILabel> placeholderLabel_;
    std::shared_ptr<UIView> topSeperatorLineView_;
    std::shared_ptr<UIScrollView> toolBarScrollView_;
    std::shared_ptr<ZUNFlowLayoutContainerView> toolBarContainerView_;
    std::shared_ptr<UIButton> imageButton_;
    std::shared_ptr<UIButton> emojiButton_;
    std::shared_ptr<ZUNInputEmojiViewController> inputEmojiViewController_;
    std::shared_ptr<ZUNAttachToKeyboardController> attachToKeyboardController_;
    std::shared_ptr<NSLayoutConstraint> textViewHeightConstraint_;
    std::shared_ptr<NSLayoutConstraint> textViewBottomConstraint_;
};
