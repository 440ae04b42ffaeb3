#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UIButton.h"

// Base of the like, bookmark, comment and share buttons: an icon and a short
// text in one of three styles (0 dark on light backgrounds, 1 white on dark
// ones, 2 a large icon above the text for detail pages), shrinking while
// pressed, with an action that subclasses override.
//
// The buttons neither check the login nor react to a tap by themselves: the
// host adds its own touch-up-inside handler and calls doAction (or the like
// button's doActionWithCompletion), or reset when it does not act. Made
// through the initWithStyle factories, which run the style hook once the
// object is whole. Main thread only.
class ZUNActionButton : public UIButton {
public:
    explicit ZUNActionButton(PassKey<ZUNActionButton>) : ZUNActionButton() {}

    static std::shared_ptr<ZUNActionButton> initWithStyle(std::uint8_t style);
    // A base button titled "分享" with the image "ic_share" (styles 0 and 2)
    // or "ic_share_white" (style 1) whose tap only resets it.
    static std::shared_ptr<ZUNActionButton> shareActionButtonWithStyle(std::uint8_t style);

    std::uint8_t style() const { return style_; }
    // Stores the style and runs applyStyle.
    void setStyle(std::uint8_t style);
    bool needsTouchEffect() const { return needsTouchEffect_; }
    // False removes the shrink and expand handlers; true does not add them again.
    void setNeedsTouchEffect(bool needs);
    std::shared_ptr<NSObject> extendObject() const { return extendObject_.lock(); }
    void setExtendObject(const std::shared_ptr<NSObject>& object) { extendObject_ = object; }

    // Hooks. Base: nothing.
    virtual void applyStyle() {}
    virtual void doAction() {}

    void touchDragEnter();
    void touchDragExit();
    void touchDown();
    void touchCancel();
    // Back to normal size at once (for a reused button).
    void prepareForReuse();
    // Springs back to normal size.
    void reset();

    // The button's own size with each side at least 44 points.
    CGSize intrinsicContentSize() const override;
    // On screen, a button that celebrates with the spark burst has the effect
    // prepared in the background (ZUNExplosionBorderPlayer::prepare).
    void didMoveToWindow() override;

protected:
    // For the subclasses, whose factories finish the set-up.
    ZUNActionButton();
    // The set-up every factory runs on a new button.
    void setupWithStyle(std::uint8_t style);
    // The comment and share buttons' look: the icons `<icon>` and
    // `<pressedIcon>` in dark text colours for styles 0 and 2, their "_white"
    // variants in light ones for style 1, nothing for any other style.
    void applyIconStyle(const std::string& icon, const std::string& pressedIcon);
    // Style 2 of the like and bookmark buttons: the icon centred above the
    // text with 3 points between them (run after the standard layout).
    void layoutIconAboveTitle();
    // The like and bookmark celebration: switched on, the spark burst in the
    // container (null: the app's window) in the tint and a full bounce;
    // switched off, a slight bounce.
    void playToggleAnimation(bool on, const std::shared_ptr<UIColor>& tint, const std::shared_ptr<UIView>& container);
    // Offline: shows the network-failure message, springs back and answers
    // true (the action stops); otherwise false.
    bool stopWhenNetworkUnreachable();
    // Whether a toggle on plays the spark burst (the like and bookmark
    // buttons). Base: no.
    virtual bool playsExplosionBorder() const { return false; }
    // The spark burst around the icon (its frame grown by 50 points).
    void playExplosionBorderWithTint(const std::shared_ptr<UIColor>& tint, const std::shared_ptr<UIView>& container);

private:
    std::uint8_t style_ = 0;
    bool needsTouchEffect_ = true;
    std::weak_ptr<NSObject> extendObject_;
    // Owns the four touch handlers, so they can be removed as a group.
    std::shared_ptr<NSObject> touchEffectTarget_;
};
