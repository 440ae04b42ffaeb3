#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "General/Controls/ZUNActionButton.h"
#include "Platform/Foundation/PassKey.h"

// Posted (object null) after the server accepted a bookmark change; user
// info: kZUNBookmarkIdentify the item's identifier, kZUNBookmarkAction 1
// (added) or 0 (removed).
inline constexpr const char* ZUNBookmarkDidChangeNotification = "ZUNBookmarkDidChangeNotification";
inline constexpr const char* ZUNBookmarkIdentify = "ZUNBookmarkIdentify";
inline constexpr const char* ZUNBookmarkAction = "ZUNBookmarkAction";

// The bookmark button: toggles at once ("收藏" / "已收藏"), tells the server in
// the background and celebrates switching on. When the server refuses the
// change (or it does not reach the server) the button goes back to the state
// the server kept, unless the user changed it again meanwhile. Style 2 sits
// in a round grey ring.
class ZUNBookmarkButton : public ZUNActionButton {
public:
    static std::shared_ptr<ZUNBookmarkButton> initWithStyle(std::uint8_t style, bool bookmarked);
    explicit ZUNBookmarkButton(PassKey<ZUNBookmarkButton>) {}

    std::shared_ptr<UIView> animationContainerView() const { return animationContainerView_.lock(); }
    void setAnimationContainerView(const std::shared_ptr<UIView>& view) { animationContainerView_ = view; }
    bool bookmarked() const { return isSelected(); }
    void setBookmarked(bool bookmarked) { setSelected(bookmarked); }
    const std::string& identifier() const { return identifier_; }
    void setIdentifier(std::string identifier) { identifier_ = std::move(identifier); }
    const std::string& type() const { return type_; }
    void setType(std::string type) { type_ = std::move(type); }

    // Offline: the network-failure message and a reset, nothing else.
    void doAction() override;
    // PUT or DELETE "/bookmarks/<type>/<identifier>" for the current state;
    // nothing without a type or identifier. The request holds the button
    // weakly.
    void syncWithServer();
    void postBookmarkNotification(long action);
    void playAnimation();
    void playExplosionBorder();
    void applyStyle() override;
    bool playsExplosionBorder() const override { return true; }
    void applyStyleForBoarder();
    void layoutSubviews() override;

private:
    std::weak_ptr<UIView> animationContainerView_;
    std::string identifier_;
    std::string type_;
    // Counts local changes, so a late refusal does not undo a newer one.
    unsigned long changeCount_ = 0;
};
