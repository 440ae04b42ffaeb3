#pragma once
#include <memory>

#include "Platform/UIKit/UIView.h"

enum class UIBlurEffectStyle : long { ExtraLight = 0, Light = 1, Dark = 2 };

// A blur as data.
class UIBlurEffect : public NSObject {
public:
    explicit UIBlurEffect(UIBlurEffectStyle style) : style_(style) {}
    static std::shared_ptr<UIBlurEffect> effectWithStyle(UIBlurEffectStyle style) {
        return std::make_shared<UIBlurEffect>(style);
    }
    UIBlurEffectStyle style() const { return style_; }

private:
    UIBlurEffectStyle style_;
};

// A view showing an effect behind its contentView (a subview filling it);
// subviews go into contentView. Nothing is blurred here.
class UIVisualEffectView : public UIView {
public:
    explicit UIVisualEffectView(std::shared_ptr<UIBlurEffect> effect);

    const std::shared_ptr<UIBlurEffect>& effect() const { return effect_; }
    void setEffect(std::shared_ptr<UIBlurEffect> effect) { effect_ = std::move(effect); }
    const std::shared_ptr<UIView>& contentView() const { return contentView_; }
    // What shows through the blur, as a flat tint of the style: extra light
    // white at 0.97, light white at 0.9, dark grey 0.11 at 0.9
    // (PlatformViewDrawing.cpp).
    void drawRect(CGRect rect) override;

private:
    std::shared_ptr<UIBlurEffect> effect_;
    std::shared_ptr<UIView> contentView_;
};
