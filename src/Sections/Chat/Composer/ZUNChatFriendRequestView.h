#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/UIView.h"

class UIBlurEffect;
class UIButton;
class UILabel;
class UIVisualEffectView;
class ZUNSpinningAnimationView;
class ZUNUserAvatarView;
class ZUNUserInfoModel;

// The bar under a chat's navigation bar while the two users are not
// friends: the peer's avatar, a line saying where the friendship stands and,
// on the right, the button "添加" (ask) or "接受" (accept the peer's
// request), or the label "待接受" while the user's own request waits.
//
// The bar sends nothing itself: the chat page gives it the relation and sets
// `block`, the request a tap runs. A tap hides the button and turns a
// spinner in its place; the action runs once the spinner's opening has
// played, and the spinner turns until stopAnimationWithSuccess ends it
// (with a tick and nothing in the button's place on success, with the
// button back on failure). Main thread only.
class ZUNChatFriendRequestView : public UIView {
public:
    ZUNChatFriendRequestView();
    explicit ZUNChatFriendRequestView(CGRect frame);

    // Run when the button is tapped (after the spinner's opening); none: a
    // tap does nothing.
    std::function<void()> block;

    const std::shared_ptr<ZUNUserAvatarView>& avatarView() const { return avatarView_; }
    const std::shared_ptr<UIView>& seperatorLineView() const { return seperatorLineView_; }
    // Null until the first tap.
    const std::shared_ptr<ZUNSpinningAnimationView>& animationView() const { return animationView_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UIButton>& button() const { return button_; }
    const std::shared_ptr<UILabel>& rightLabel() const { return rightLabel_; }

    // The main screen's width by the chat style sheet's friendRequestHeight.
    CGSize intrinsicContentSize() const override;
    // The avatar at the leading margin and the button at the trailing one,
    // the title after the avatar at its text's size, all centred on the
    // bar's height; the line along its bottom edge. Frames, not constraints:
    // only the bar's size and the title's text move them.
    void layoutSubviews() override;

    // Shows the peer and the state of the relation ("requested": "接受";
    // "requesting": the label "待接受"; "friend": neither, title kept; any
    // other value or none: "添加"). Removes a spinner left from a request.
    void setUser(const std::shared_ptr<ZUNUserInfoModel>& user, const std::optional<std::string>& relation);
    // The button's action: nothing without `block`.
    void touchButton();
    // Ends the spinner: success with a tick, leaving the button hidden;
    // failure without, bringing the button back. completion (may be empty)
    // runs when the ending has played.
    void stopAnimationWithSuccess(bool success, std::function<void()> completion);
    // Ends a request's spinner for the relation it reached: none fails (the
    // button back); "friend" and "requesting" succeed, and once the tick has
    // played the bar shows that relation for the user currentUser gives
    // then ("friend" then runs becameFriends). Any other relation: nothing.
    void finishRequest(const std::optional<std::string>& relation,
                       std::function<std::shared_ptr<ZUNUserInfoModel>()> currentUser,
                       std::function<void()> becameFriends);

    // Puts a light blur behind the bar, in its superview (call once the bar
    // is there). backgroundView() stays null where blur is not available.
    void installBlurryBackground();
    const std::shared_ptr<UIVisualEffectView>& backgroundView() const { return backgroundView_; }
    // Shown: opaque with the blur on; else transparent, the blur hidden and
    // off.
    void setShown(bool shown);

private:
    void createComponents();

    std::shared_ptr<UIVisualEffectView> backgroundView_;
    std::shared_ptr<UIBlurEffect> backgroundEffect_;
    std::shared_ptr<ZUNUserAvatarView> avatarView_;
    std::shared_ptr<UIView> seperatorLineView_;
    std::shared_ptr<ZUNSpinningAnimationView> animationView_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UIButton> button_;
    std::shared_ptr<UILabel> rightLabel_;
};
