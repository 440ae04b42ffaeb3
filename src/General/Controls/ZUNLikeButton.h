#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "General/Controls/ZUNActionButton.h"
#include "Platform/Foundation/PassKey.h"

class ZUNHTTPInterfaceResponseObject;

// The failure status with which the server refuses a device that liked too
// often; its message is shown.
inline constexpr const char* kZUNLikeDeviceLimitReachedStatus = "like device limit reached";

// The like button: toggles its state and count at once, tells the server in
// the background and never corrects itself from the answer; hosts that pass a
// completion roll back on a refusal. The count shows as a short number, or
// "点赞" at 0.
class ZUNLikeButton : public ZUNActionButton {
public:
    // The liked state that was sent, whether the server accepted it, and its
    // response (success or failure object).
    using Completion =
        std::function<void(bool liked, bool accepted, const std::shared_ptr<ZUNHTTPInterfaceResponseObject>& response)>;

    static std::shared_ptr<ZUNLikeButton> initWithStyle(std::uint8_t style, std::uint64_t count, bool liked);
    explicit ZUNLikeButton(PassKey<ZUNLikeButton>) {}

    std::shared_ptr<UIView> animationContainerView() const { return animationContainerView_.lock(); }
    void setAnimationContainerView(const std::shared_ptr<UIView>& view) { animationContainerView_ = view; }
    bool liked() const { return isSelected(); }
    void setLiked(bool liked) { setSelected(liked); }
    std::uint64_t count() const { return count_; }
    void setCount(std::uint64_t count);
    const std::string& identifier() const { return identifier_; }
    void setIdentifier(std::string identifier) { identifier_ = std::move(identifier); }
    const std::string& type() const { return type_; }
    void setType(std::string type) { type_ = std::move(type); }

    // Flips the state: the count follows (never below 0); animated plays the
    // celebration, otherwise the button returns to normal size at once.
    void toggleWithAnimation(bool animated);
    void doAction() override;
    // Offline: the network-failure message and a reset, nothing else (the
    // completion is not called). Otherwise toggles and tells the server.
    void doActionWithCompletion(Completion completion);
    // doActionWithCompletion rolling back on a refusal: the state and count
    // go back, and a "like device limit reached" refusal also disables the
    // button (for as long as it lives).
    void doActionRollingBackOnRefusal();
    // PUT or DELETE "/likes/<type>/<identifier>" for the current state; nothing
    // without a type or identifier. The request holds the completion, not the
    // button.
    void syncWithServerWithCompletion(Completion completion);
    void playAnimation();
    void playExplosionBorder();
    void updateDisplay();
    void applyStyle() override;
    bool playsExplosionBorder() const override { return true; }
    void layoutSubviews() override;
    // The icon in style 2, else the button.
    std::shared_ptr<UIView> viewForFirstBaselineLayout();
    std::shared_ptr<UIView> viewForLastBaselineLayout();

private:
    std::weak_ptr<UIView> animationContainerView_;
    std::uint64_t count_ = 0;
    std::string identifier_;
    std::string type_;
};
