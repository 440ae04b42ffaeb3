#include "General/Lists/Loading/ZUNLoadingView.h"

#include "General/Additions/UIColor+QelEnhanced.h"
#include "General/Controls/UIButton+ZUNButtonStyle.h"
#include "General/Controls/ZUNDirectionButton.h"
#include "General/Lists/Loading/ZUNReachabilityText.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/NSLayoutConstraint.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITapGestureRecognizer.h"
#include "Support/Indicators/ShimmeringView.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

double loadingViewShimmeringSide() {
    return UIScreen::mainScreen()->bounds().size.width * 135 / 720;
}

std::shared_ptr<UILabel> loadingViewLabel(const ZUNStyleSheet& css) {
    auto label = std::make_shared<UILabel>();
    label->setFont(css.fontOfH4());
    label->setTextColor(css.colorOfLessDarkText());
    label->setTextAlignment(NSTextAlignmentCenter);
    label->setNumberOfLines(0);
    return label;
}

}  // namespace

std::shared_ptr<ZUNLoadingView> ZUNLoadingView::initWithFrame(CGRect frame,
                                                              const std::shared_ptr<UIView>& containerView,
                                                              std::weak_ptr<ZUNLoadingViewDelegate> delegate) {
    auto view = std::make_shared<ZUNLoadingView>(frame);
    view->delegate_ = std::move(delegate);
    view->containerView_ = containerView;
    if (containerView) containerView->addSubview(view);
    view->addGestureRecognizer(view->tapGesture_);
    std::weak_ptr<ZUNLoadingView> weak = view;
    view->tapGesture_->addTarget(nullptr, bindWeak(weak, &ZUNLoadingView::onTapGesture));
    view->button_->addTarget(nullptr, bindWeak(weak, &ZUNLoadingView::onButton), UIControlEventTouchUpInside);
    return view;
}

ZUNLoadingView::ZUNLoadingView(CGRect frame) : UIView(frame) {
    css_ = ZUNStyleSheet::currentStyleSheet();
    setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);

    tapGesture_ = std::make_shared<UITapGestureRecognizer>();
    tapGesture_->setEnabled(false);

    contentView_ = std::make_shared<UIView>();
    addSubview(contentView_);
    setBackgroundColor(css_->colorOfBackground());

    const double side = loadingViewShimmeringSide();
    shimmeringView_ = std::make_shared<ShimmeringView>(CGRectMake(0, 0, side, side));
    shimmeringView_->pauseDuration = 0.5;
    shimmeringView_->highlightOpacity = 0.25;
    shimmeringView_->speed = 70;
    shimmeringView_->contentOpacity = 1.0;
    shimmeringView_->setBackgroundColor(UIColor::clearColor());
    shimmeringView_->setUserInteractionEnabled(true);
    shimmeringView_->setContentView(std::make_shared<UIImageView>(UIImage::imageNamed("placeholder-clear")));
    shimmeringView_->setShimmering(true);

    imageView_ = std::make_shared<UIImageView>();
    imageView_->setBackgroundColor(UIColor::clearColor());
    imageView_->setUserInteractionEnabled(true);

    titleLabel_ = loadingViewLabel(*css_);
    subTitleLabel_ = loadingViewLabel(*css_);

    button_ = std::make_shared<ZUNDirectionButton>();
    button_->setTitle("重试", UIControlStateNormal);
    button_->titleLabel()->setFont(css_->fontOfH4());
    applyHollowStyle(*button_);

    for (const std::shared_ptr<UIView>& view : std::initializer_list<std::shared_ptr<UIView>>{
             shimmeringView_, imageView_, titleLabel_, subTitleLabel_, button_})
        contentView_->addSubview(view);

    ConstraintBuilder::make(contentView_, [&](ConstraintMaker& make) {
        make.width().equalTo(this);
        make.center().equalTo(this);
        make.bottom().equalTo(ViewAttribute::bottom(button_));
    });
    layoutStackAroundView(imageView_);

    setButtonHidden(true);
    setButtonSize(CGSizeMake(100, 30));
    verticalSpace_ = 5;
    buttonTopSpace_ = 5;
    status_ = Loading;
    setHidden(true);
}

void ZUNLoadingView::setBackgroundColor(std::shared_ptr<UIColor> color) {
    UIView::setBackgroundColor(color);
    if (contentView_) contentView_->setBackgroundColor(color);
}

void ZUNLoadingView::layoutStackAroundView(const std::shared_ptr<UIView>& topView) {
    const bool shimmering = topView == std::static_pointer_cast<UIView>(shimmeringView_);
    const CGSize size = shimmering ? CGSizeMake(loadingViewShimmeringSide(), loadingViewShimmeringSide()) : imageSize_;
    ConstraintBuilder::remake(topView, [&](ConstraintMaker& make) {
        make.top().equalTo(contentView_);
        make.centerX().equalTo(contentView_);
        make.size().equalTo(size);
    });
    ConstraintBuilder::remake(titleLabel_, [&](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::bottom(topView)).offset(verticalSpace_);
        make.leading().trailing().equalTo(contentView_);
    });
    ConstraintBuilder::remake(subTitleLabel_, [&](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::bottom(titleLabel_)).offset(verticalSpace_);
        make.leading().trailing().equalTo(contentView_);
    });
    // Hugs its title, but never narrower than buttonSize's width (a required
    // hugging would refuse that minimum).
    button_->setContentHuggingPriority(999, UILayoutConstraintAxisHorizontal);
    ConstraintBuilder::remake(button_, [&](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::bottom(subTitleLabel_)).offset(buttonTopSpace_);
        make.height().equalTo(buttonHidden_ ? 0.0 : buttonSize_.height);
        make.width().greaterThanOrEqualTo(buttonSize_.width);
        make.centerX().equalTo(contentView_);
    });
}

void ZUNLoadingView::updateButtonConstraints() {
    ConstraintBuilder::update(button_, [&](ConstraintMaker& make) {
        make.height().equalTo(buttonHidden_ ? 0.0 : buttonSize_.height);
        make.width().greaterThanOrEqualTo(buttonSize_.width);
    });
}

void ZUNLoadingView::setButtonHidden(bool hidden) {
    buttonHidden_ = hidden;
    button_->setHidden(hidden);
    updateButtonConstraints();
}

void ZUNLoadingView::setButtonSize(CGSize size) {
    buttonSize_ = size;
    updateButtonConstraints();
}

void ZUNLoadingView::setTapGestureEnabled(bool enabled) {
    tapGesture_->setEnabled(enabled);
}

bool ZUNLoadingView::isTapGestureEnabled() const {
    return tapGesture_->isEnabled();
}

void ZUNLoadingView::bringToFrontOfContainer() {
    auto container = containerView_.lock();
    if (!container) return;
    if (!superview()) {
        container->addSubview(self<UIView>());
        // Back where its owner's constraints placed it.
        const auto rootOf = [](const UIView* view) {
            while (view && view->superview()) view = view->superview().get();
            return view;
        };
        for (const auto& constraint : placement_) {
            const UIView* other = constraint->firstItem() == this ? constraint->secondItem() : constraint->firstItem();
            if (!other || rootOf(other) == rootOf(this)) constraint->setActive(true);
        }
        placement_.clear();
    }
    container->bringSubviewToFront(self<UIView>());
}

void ZUNLoadingView::leaveContainer() {
    if (!superview()) return;
    placement_.clear();
    for (auto ancestor = superview(); ancestor; ancestor = ancestor->superview()) {
        for (const auto& constraint : ancestor->constraints()) {
            if (constraint->isActive() && (constraint->firstItem() == this || constraint->secondItem() == this))
                placement_.push_back(constraint);
        }
    }
    removeFromSuperview();
}

void ZUNLoadingView::show() {
    showAnimated(true, "", std::nullopt, nullptr);
}

void ZUNLoadingView::showAnimated(const std::function<void(bool)>& completion) {
    showAnimated(true, "", std::nullopt, completion);
}

void ZUNLoadingView::showAnimatedWithoutFinish(const std::function<void(bool)>& completion) {
    showAnimated(true, "", std::nullopt, completion);
}

void ZUNLoadingView::showAnimated(bool animated, const std::function<void(bool)>& completion) {
    showAnimated(animated, "", std::nullopt, completion);
}

void ZUNLoadingView::showAnimated(bool animated, const std::string& title,
                                  const std::function<void(bool)>& completion) {
    showAnimated(animated, title, std::nullopt, completion);
}

void ZUNLoadingView::showAnimated(bool, const std::string& title, const std::optional<std::string>& subTitle,
                                  const std::function<void(bool)>& completion) {
    status_ = Loading;
    layoutStackAroundView(shimmeringView_);
    shimmeringView_->setHidden(false);
    imageView_->setHidden(true);
    titleLabel_->setText(title);
    subTitleLabel_->setText(subTitle);
    button_->setHidden(true);
    setButtonHidden(true);
    setHidden(false);
    bringToFrontOfContainer();
    if (completion) completion(true);
}

void ZUNLoadingView::failed() {
    const bool reachable = zun_isNetworkReachable();
    failedWithTitle(zun_reachabilityFailureText(), std::nullopt,
                    UIImage::imageNamed(reachable ? "loadingFailed" : "loadingUnnetwork"));
}

void ZUNLoadingView::failedWithTitle(const std::string& title) {
    failedWithTitle(title, std::nullopt, UIImage::imageNamed("loadingFailed"));
}

void ZUNLoadingView::failedWithTitle(const std::string& title, const std::optional<std::string>& subTitle) {
    failedWithTitle(title, subTitle, UIImage::imageNamed("loadingFailed"));
}

void ZUNLoadingView::failedWithoutImage() {
    failedWithTitle(zun_reachabilityFailureText(), std::nullopt, nullptr);
}

void ZUNLoadingView::failedWithTitle(const std::optional<std::string>& title,
                                     const std::optional<std::string>& subTitle, std::shared_ptr<UIImage> image) {
    title_ = title;
    subTitle_ = subTitle;
    image_ = std::move(image);
    buttonTopSpace_ = 1;
    status_ = Failed;
    setButtonHidden(false);

    // The button becomes a blue retry link.
    button_->layer()->setBorderWidth(0);
    button_->setLayoutDirection(3);
    button_->setBackgroundImage(nullptr, UIControlStateNormal);
    button_->setBackgroundImage(nullptr, UIControlStateHighlighted);
    button_->setTitleColor(css_->colorOfBlueTint(), UIControlStateNormal);
    button_->setTitleColor(colorWithHex(0x004FB5), UIControlStateHighlighted);
    button_->setTitle("重试", UIControlStateNormal);
    button_->setImage(UIImage::imageNamed("btn_republish_blue"), UIControlStateNormal);
    button_->setImage(UIImage::imageNamed("btn_republish_blue_pressed"), UIControlStateHighlighted);

    showResult();
    tapGesture_->setEnabled(true);
}

void ZUNLoadingView::empty() {
    emptyWithTitle("还没有内容呢，", "要不去其它页瞧瞧？", UIImage::imageNamed("loadingEmpty"), true);
}

void ZUNLoadingView::emptyWithTitle(const std::optional<std::string>& title,
                                    const std::optional<std::string>& subTitle) {
    emptyWithTitle(title, subTitle, UIImage::imageNamed("loadingEmpty"), true);
}

void ZUNLoadingView::emptyWithTitle(const std::optional<std::string>& title, const std::optional<std::string>& subTitle,
                                    std::shared_ptr<UIImage> image) {
    emptyWithTitle(title, subTitle, std::move(image), true);
}

void ZUNLoadingView::emptyWithTitle(const std::optional<std::string>& title, const std::optional<std::string>& subTitle,
                                    std::shared_ptr<UIImage> image, bool buttonHidden) {
    setButtonHidden(buttonHidden);
    title_ = title;
    subTitle_ = subTitle;
    image_ = std::move(image);
    status_ = Empty;
    button_->setHidden(buttonHidden);
    if (!buttonHidden) {
        applyHollowStyle(*button_);
        button_->setImage(nullptr, UIControlStateNormal);
        button_->setImage(nullptr, UIControlStateHighlighted);
    }
    showResult();
    tapGesture_->setEnabled(emptyTapEnabled_);
}

// Steps shared by the failed and the empty look: the picture on top of the
// stack, the texts, in front of the container, fully shown.
void ZUNLoadingView::showResult() {
    setHidden(false);
    imageSize_ = image_ ? image_->size() : CGSizeZero;
    layoutStackAroundView(imageView_);
    imageView_->setImage(image_);
    shimmeringView_->setHidden(true);
    imageView_->setHidden(false);
    titleLabel_->setText(title_);
    subTitleLabel_->setText(subTitle_);
    bringToFrontOfContainer();
    contentView_->layer()->removeAllAnimations();
    contentView_->setAlpha(1);
}

void ZUNLoadingView::hide() {
    status_ = Loading;
    leaveContainer();
    setHidden(true);
}

void ZUNLoadingView::animatedHide() {
    status_ = Loading;
    std::weak_ptr<ZUNLoadingView> weak = self<ZUNLoadingView>();
    auto image = imageView_;
    UIView::animateWithDuration(
        0.01, [image] { image->setHidden(true); },
        [weak](bool) {
            UIView::animateWithDuration(0.2, bindWeak(weak, &ZUNLoadingView::setAlpha, 0), [weak](bool) {
                auto view = weak.lock();
                if (!view) return;
                view->leaveContainer();
                view->setHidden(true);
                view->imageView_->setHidden(false);
                view->setAlpha(1);
            });
        });
}

void ZUNLoadingView::hideAnimated(const std::function<void(bool)>& completion) {
    hideAnimated(true, completion);
}

void ZUNLoadingView::hideAnimated(bool, const std::function<void(bool)>& completion) {
    hide();
    if (completion) completion(true);
}

void ZUNLoadingView::onTapGesture() {
    if (auto d = delegate()) d->loadingViewDidTap(*this);
}

void ZUNLoadingView::onButton() {
    auto d = delegate();
    if (!d) return;
    if (status_ == Empty)
        d->loadingViewClickButton(*this, *button_);
    else
        d->loadingViewDidTap(*this);
}
