#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UIKit/UIView.h"

class NSLayoutConstraint;
class ShimmeringView;
class UIButton;
class UIImage;
class UIImageView;
class UILabel;
class UITapGestureRecognizer;
class ZUNDirectionButton;
class ZUNLoadingView;
class ZUNStyleSheet;

// What a placeholder reports. Both are optional (the defaults do nothing).
class ZUNLoadingViewDelegate {
public:
    virtual ~ZUNLoadingViewDelegate() = default;
    // A tap on the placeholder, or a press of the button in any look but
    // empty.
    virtual void loadingViewDidTap(ZUNLoadingView&) {}
    // A press of the button in the empty look.
    virtual void loadingViewClickButton(ZUNLoadingView&, UIButton&) {}
};

// The placeholder a screen lays over its content while data loads, when a
// request fails and when a list comes back empty. Made once per screen over
// a container view (held weakly) and hidden until first used; the screen
// drives it: the show family before a request (status 3, a shimmering
// picture), hide when data arrived (status 3, out of the container), the
// failed family on an error (status 1, a retry link, texts by reachability by
// default) and the empty family when there is nothing to show (status 2,
// optionally a button). Every show, failed and empty call puts it back in
// front of the container. The stack (picture, title, subtitle, button) is
// centred in the placeholder. Main thread.
class ZUNLoadingView : public UIView {
public:
    enum Status : long { Failed = 1, Empty = 2, Loading = 3 };

    // Builds the placeholder, adds it to the container and leaves it hidden
    // (status 3). Screens pass the container's bounds as the frame.
    static std::shared_ptr<ZUNLoadingView> initWithFrame(CGRect frame, const std::shared_ptr<UIView>& containerView,
                                                         std::weak_ptr<ZUNLoadingViewDelegate> delegate = {});
    explicit ZUNLoadingView(CGRect frame);

    const std::shared_ptr<ZUNDirectionButton>& button() const { return button_; }
    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UILabel>& subTitleLabel() const { return subTitleLabel_; }
    const std::shared_ptr<ShimmeringView>& shimmeringView() const { return shimmeringView_; }
    const std::shared_ptr<UIView>& contentView() const { return contentView_; }
    std::shared_ptr<ZUNLoadingViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ZUNLoadingViewDelegate> delegate) { delegate_ = std::move(delegate); }
    long status() const { return status_; }
    CGSize imageSize() const { return imageSize_; }

    // Settings that take effect at the next show, failed or empty call.
    double verticalSpace() const { return verticalSpace_; }
    void setVerticalSpace(double space) { verticalSpace_ = space; }
    double buttonTopSpace() const { return buttonTopSpace_; }
    void setButtonTopSpace(double space) { buttonTopSpace_ = space; }
    bool emptyTapEnabled() const { return emptyTapEnabled_; }
    void setEmptyTapEnabled(bool enabled) { emptyTapEnabled_ = enabled; }
    // At once: the button's visibility and height (0 while hidden).
    bool buttonHidden() const { return buttonHidden_; }
    void setButtonHidden(bool hidden);
    // Minimum width and the height of the shown button.
    CGSize buttonSize() const { return buttonSize_; }
    void setButtonSize(CGSize size);
    // Until the next failed or empty call sets it again.
    void setTapGestureEnabled(bool enabled);
    bool isTapGestureEnabled() const;
    // The placeholder's and its content view's colour.
    void setBackgroundColor(std::shared_ptr<UIColor> color) override;

    // The loading look (`animated` has no effect; the completion runs with
    // true before the call returns).
    void show();
    void showAnimated(const std::function<void(bool)>& completion);
    void showAnimatedWithoutFinish(const std::function<void(bool)>& completion);
    void showAnimated(bool animated, const std::function<void(bool)>& completion);
    void showAnimated(bool animated, const std::string& title, const std::function<void(bool)>& completion);
    void showAnimated(bool animated, const std::string& title, const std::optional<std::string>& subTitle,
                      const std::function<void(bool)>& completion);

    // The failed look: by reachability "网络不给力，请稍候" with "loadingFailed",
    // or "最遥远的距离，就是没有网络" with "loadingUnnetwork".
    void failed();
    void failedWithTitle(const std::string& title);
    void failedWithTitle(const std::string& title, const std::optional<std::string>& subTitle);
    void failedWithTitle(const std::optional<std::string>& title, const std::optional<std::string>& subTitle,
                         std::shared_ptr<UIImage> image);
    void failedWithoutImage();

    // The empty look ("还没有内容呢，" / "要不去其它页瞧瞧？" / "loadingEmpty" by
    // default); no button unless asked for.
    void empty();
    void emptyWithTitle(const std::optional<std::string>& title, const std::optional<std::string>& subTitle);
    void emptyWithTitle(const std::optional<std::string>& title, const std::optional<std::string>& subTitle,
                        std::shared_ptr<UIImage> image);
    void emptyWithTitle(const std::optional<std::string>& title, const std::optional<std::string>& subTitle,
                        std::shared_ptr<UIImage> image, bool buttonHidden);

    // Out of the container at once (status 3).
    void hide();
    // The picture goes (0.01 s), the placeholder fades (0.2 s), then it
    // leaves the container.
    void animatedHide();
    void hideAnimated(const std::function<void(bool)>& completion);
    void hideAnimated(bool animated, const std::function<void(bool)>& completion);

private:
    void layoutStackAroundView(const std::shared_ptr<UIView>& topView);
    void updateButtonConstraints();
    void bringToFrontOfContainer();
    // Leaves the container, keeping the constraints that placed it there
    // (they deactivate with the removal) to come back with them.
    void leaveContainer();
    void showResult();
    void onTapGesture();
    void onButton();

    ZUNStyleSheet* css_ = nullptr;
    std::weak_ptr<ZUNLoadingViewDelegate> delegate_;
    std::weak_ptr<UIView> containerView_;
    std::vector<std::shared_ptr<NSLayoutConstraint>> placement_;
    std::shared_ptr<UIView> contentView_;
    std::shared_ptr<ShimmeringView> shimmeringView_;
    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UILabel> subTitleLabel_;
    std::shared_ptr<ZUNDirectionButton> button_;
    std::shared_ptr<UITapGestureRecognizer> tapGesture_;
    CGSize imageSize_{};
    std::optional<std::string> title_;
    std::optional<std::string> subTitle_;
    std::shared_ptr<UIImage> image_;
    double verticalSpace_ = 5;
    bool buttonHidden_ = true;
    bool emptyTapEnabled_ = false;
    double buttonTopSpace_ = 5;
    CGSize buttonSize_ = CGSizeMake(100, 30);
    long status_ = Loading;
};
