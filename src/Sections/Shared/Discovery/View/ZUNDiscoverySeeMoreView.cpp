#include "Sections/Shared/Discovery/View/ZUNDiscoverySeeMoreView.h"

#include "General/Controls/UIButton+ZUNButtonStyle.h"
#include "General/Controls/UIControl+ZUNTransitionToNormalStateBehavior.h"
#include "General/StyleSheets/Areas/ZUNDiscoveryStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Support/Layout/ConstraintBuilder.h"

std::shared_ptr<ZUNDiscoverySeeMoreView> ZUNDiscoverySeeMoreView::create(CGRect frame) {
    auto view = std::make_shared<ZUNDiscoverySeeMoreView>(PassKey{}, frame);
    view->createComponents();
    return view;
}

ZUNDiscoverySeeMoreView::ZUNDiscoverySeeMoreView(PassKey, CGRect frame) : UICollectionReusableView(frame) {}

ZUNDiscoverySeeMoreView::~ZUNDiscoverySeeMoreView() = default;

void ZUNDiscoverySeeMoreView::createComponents() {
    const auto& sheet = ZUNDiscoveryStyleSheet::currentStyleSheet();
    button_ = UIButton::buttonWithType(UIButtonTypeCustom);
    addSubview(button_);
    ConstraintBuilder::make(button_, [this](ConstraintMaker& make) { make.edges().equalTo(this); });
    button_->setTitleColor(sheet->colorOfDarkText(), UIControlStateNormal);
    button_->titleLabel()->setFont(sheet->fontOfH3());
    button_->setImage(UIImage::imageNamed("btn_more_plus"), UIControlStateNormal);
    applyBackgroundColor(*button_, sheet->colorOfListOrCardBackground(), nullptr,
                         sheet->colorOfHighlightedMaskOnLightBackground());
    zun_addTransitionToNormalStateBehavior(button_);

    std::weak_ptr<ZUNDiscoverySeeMoreView> weakSelf = self<ZUNDiscoverySeeMoreView>();
    button_->addTarget(nullptr, bindWeak(weakSelf, &ZUNDiscoverySeeMoreView::touched), UIControlEventTouchUpInside);
    button_->addObserver(weakSelf, "highlighted", NSKeyValueObservingOptionInitial | NSKeyValueObservingOptionNew,
                         [weakSelf](const PlatformObservedChange&) {
                             const auto footer = weakSelf.lock();
                             if (footer && footer->highlightedChangedBlock_) footer->highlightedChangedBlock_();
                         });

    bottomLineView_ = std::make_shared<UIView>();
    bottomLineView_->setBackgroundColor(sheet->colorOfSeperatorOnLightBackground());
    addSubview(bottomLineView_);
    const CGFloat line = sheet->lengthOf1px();
    ConstraintBuilder::make(bottomLineView_, [this, line](ConstraintMaker& make) {
        make.leading().trailing().bottom().equalTo(this);
        make.height().equalTo(line);
    });
}

std::optional<std::string> ZUNDiscoverySeeMoreView::title() const {
    return button_->titleForState(UIControlStateNormal);
}

void ZUNDiscoverySeeMoreView::setTitle(const std::optional<std::string>& title) {
    ZUN_ASSERT_MAIN_THREAD();
    button_->setTitle(title, UIControlStateNormal);
    if (PlatformDevice::compareSystemVersion("8.0") == NSOrderedAscending) {
        setNeedsLayout();
        layoutIfNeeded();
    }
}

bool ZUNDiscoverySeeMoreView::isHighlighted() const {
    return button_->isHighlighted();
}

void ZUNDiscoverySeeMoreView::touched() {
    if (touchedBlock_) touchedBlock_();
}

void ZUNDiscoverySeeMoreView::updateButtonEdgeInsets() {
    const CGFloat titleWidth = button_->titleLabel()->intrinsicContentSize().width;
    const auto image = button_->imageForState(UIControlStateNormal);
    const CGFloat imageWidth = image ? image->size().width : 0;
    const CGFloat m = ZUNDiscoveryStyleSheet::currentStyleSheet()->seeMoreViewInnerMargin();
    // Only changes are applied: each one lays the button out again, and this
    // runs in every layout pass of the footer.
    const UIEdgeInsets titleInsets = UIEdgeInsetsMake(0, -imageWidth, 0, imageWidth);
    const UIEdgeInsets imageInsets = UIEdgeInsetsMake(0, titleWidth + m, 0, -(titleWidth + m));
    const UIEdgeInsets contentInsets = UIEdgeInsetsMake(0, 0, 0, m);
    if (button_->titleEdgeInsets() != titleInsets) button_->setTitleEdgeInsets(titleInsets);
    if (button_->imageEdgeInsets() != imageInsets) button_->setImageEdgeInsets(imageInsets);
    if (button_->contentEdgeInsets() != contentInsets) button_->setContentEdgeInsets(contentInsets);
}

void ZUNDiscoverySeeMoreView::layoutSubviews() {
    updateButtonEdgeInsets();
    UICollectionReusableView::layoutSubviews();
}
