#pragma once
#include <memory>
#include <optional>
#include <string>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "General/Web/Share/ZUNShare.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UITextView.h"
#include "Platform/UIKit/UIView.h"

class UIButton;
class UIImageView;
class UILabel;
class UITextView;
class ZUNShareWebPageModel;
class ZUNUserInfoModel;

// The card of a payload in the dialog. setContent shows the text and loads
// the icon.
class ZUNShareStyleViewProtocol {
public:
    virtual ~ZUNShareStyleViewProtocol() = default;
    virtual void setContent(const std::optional<std::string>& text, const std::optional<NSURL>& iconURL) = 0;
};

// Round avatar with the name centred under it (people).
class ZUNShareCircleStyleView : public UIView, public ZUNShareStyleViewProtocol {
public:
    // Adds itself to the container and fills it.
    static std::shared_ptr<ZUNShareCircleStyleView> initWithContainerView(const std::shared_ptr<UIView>& container);
    explicit ZUNShareCircleStyleView(PassKey<ZUNShareCircleStyleView>) {}
    void setContent(const std::optional<std::string>& text, const std::optional<NSURL>& iconURL) override;
    std::shared_ptr<UIImageView> avartaImageView;
    std::shared_ptr<UILabel> nicknameLabel;
};

// Square icon with up to three lines of text beside it; "icon_about" without
// an icon.
class ZUNShareSquareStyleView : public UIView, public ZUNShareStyleViewProtocol {
public:
    static std::shared_ptr<ZUNShareSquareStyleView> initWithContainerView(const std::shared_ptr<UIView>& container);
    explicit ZUNShareSquareStyleView(PassKey<ZUNShareSquareStyleView>) {}
    void setContent(const std::optional<std::string>& text, const std::optional<NSURL>& iconURL) override;
    std::shared_ptr<UIImageView> iconImageView;
    std::shared_ptr<UILabel> titleLabel;
};

// The dialog that sends a payload to one chat friend: the title "分享给" (or
// "推荐给" for a user's homepage card) and the friend's nickname, the card, an
// optional message, "取消" and "发送".
//
// Sending (reachable network only; otherwise the network HUD and the dialog
// stays): the card message {"type": "entry", ...} and, when the message is not
// blank, the message as typed in a second text message, both handed to the
// chat library for the friend's chat account; then the completion with
// (0, 1, none), the dialog dismissed and "分享成功". Without the chat library's
// sending the dialog reports (0, 2, "not available: chat message sending")
// with the error HUD and sends nothing.
//
// Cancelling reports (0, 3, none) to the completion, so that callers never
// take a cancel for a success, and dismisses the dialog. Main thread only.
class ZUNShareContentViewController : public ZUNUIViewController, public UITextViewDelegate {
public:
    ZUNShareContentViewController(std::shared_ptr<ZUNShareWebPageModel> shareData,
                                  std::shared_ptr<ZUNUserInfoModel> targetUser, ZUNShareCompletion completion);

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    void createComponents();
    void updateUI();
    // "circle" gives the circle card; anything else (or none) the square one.
    static bool isCircleStyle(const std::optional<std::string>& style);
    // "%@ %@" of "推荐给"/"分享给" and the nickname; none without a nickname.
    std::optional<std::string> titleText() const;

    void clickCancleButton();
    void clickSendButton();

    // The placeholder hides while the message is edited and comes back over
    // an empty message.
    void textViewDidBeginEditing(const std::shared_ptr<UITextView>& textView) override;
    void textViewDidEndEditing(const std::shared_ptr<UITextView>& textView) override;
    void touchesBegan(const Touches& touches, const std::shared_ptr<UIEvent>& event) override;

    ZUNShareCompletion completion;
    std::shared_ptr<ZUNUserInfoModel> targetUser;
    std::shared_ptr<ZUNShareWebPageModel> shareData;

    std::shared_ptr<UIView> contentView;
    std::shared_ptr<UILabel> titleLabel;
    std::shared_ptr<UIView> containerView;
    std::shared_ptr<UIView> containerReplacementView;
    std::shared_ptr<UITextView> textView;
    std::shared_ptr<UILabel> placeholderLabelOfTextView;
    std::shared_ptr<UIButton> cancelButton;
    std::shared_ptr<UIButton> sendButton;

private:
    void finish();
    // Moves the panel above the keyboard's frame (window coordinates).
    void followKeyboard(CGRect keyboard);
    ZUNShareStyleViewProtocol* card_ = nullptr;
    CGFloat panelShift_ = 0;
};
