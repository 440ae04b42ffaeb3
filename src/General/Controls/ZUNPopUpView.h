#pragma once
#include <memory>

#include "Platform/UIKit/UIView.h"

class UIImageView;

// A full-screen pop-up on the key window: a blurred picture of what lies
// beneath (or black at alpha 0.8) as its background, a content view on top
// for subclasses. It zooms in from scale while fading in, and zooms out while
// fading away; it is on the window only while shown (a dismissed pop-up
// leaves the window, and showing puts it back on top). Made only through
// initWithFrame(frame, backgroundView). Main thread only.
class ZUNPopUpView : public UIView {
public:
    // backgroundView: null for the plain dark background.
    static std::shared_ptr<ZUNPopUpView> initWithFrame(CGRect frame, const std::shared_ptr<UIView>& backgroundView);

    bool isProcessing() const { return isProcessing_; }
    const std::shared_ptr<UIImageView>& backgroundImageView() const { return backgroundImageView_; }
    const std::shared_ptr<UIView>& contentView() const { return contentView_; }
    double animationDuration() const { return animationDuration_; }
    void setAnimationDuration(double duration) { animationDuration_ = duration; }
    double scale() const { return scale_; }
    void setScale(double scale) { scale_ = scale; }

    // Ignored while a show animation runs.
    void showPopUpViewWithBackgroundView(const std::shared_ptr<UIView>& backgroundView);
    virtual void dismissPopUpView();
    // The view's snapshot blurred (radius 15, saturation × 2), or black at
    // alpha 0.8 without a view.
    void setupBackgroundImage(const std::shared_ptr<UIView>& backgroundView);
    // Waits hidden wherever it is added, until shown.
    void didMoveToSuperview() override;

protected:
    explicit ZUNPopUpView(CGRect frame);
    // For subclasses' factories: defaults, views, background.
    void setupWithBackgroundView(const std::shared_ptr<UIView>& backgroundView);

private:
    void setupDefault();
    void setupView();
    void attachToKeyWindow();

    bool isProcessing_ = false;
    std::shared_ptr<UIImageView> backgroundImageView_;
    std::shared_ptr<UIView> contentView_;
    double animationDuration_ = 0.3;
    double scale_ = 2.0;
};
