#include "Sections/Zones/SingleGame/ZUNSAColumnCell.h"

#include "General/Controls/UIControl+ZUNTransitionToNormalStateBehavior.h"
#include "General/Controls/ZUNScaleImageButton.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/Shared/Zones/Model/ZUNSAContentModels.h"
#include "Support/ImageCache/UIImageView+WebCache.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {
// 32 and 64 of the design on a 320-point screen, on every screen.
constexpr CGFloat kColumnFirstButtonLeading = 14.222222222222221;
constexpr CGFloat kColumnFourButtonMargins = 28.444444444444443;
// 8 of the design on a 320-point screen.
constexpr CGFloat kColumnLabelTopSpace = 3.5555555555555554;
constexpr CGFloat kColumnLabelHeight = 15;

CGFloat columnButtonSide() {
    return ZUNStyleSheet::designLength(110);
}
}  // namespace

ZUNSAColumnCell::ZUNSAColumnCell(CGRect frame) : ZUNDiscoveryCell(frame) {}

void ZUNSAColumnCell::initCommon() {
    ZUNDiscoveryCell::initCommon();
    setupView();
    layoutButtons();
    setButtonTag();
}

void ZUNSAColumnCell::setupView() {
    containerView_ = std::make_shared<UIView>();
    containerView_->setBackgroundColor(UIColor::clearColor());
    contentView()->addSubview(containerView_);
    ConstraintBuilder::make(containerView_, [this](ConstraintMaker& make) { make.edges().equalTo(contentView()); });

    std::weak_ptr<ZUNSAColumnCell> weakSelf = self<ZUNSAColumnCell>();
    for (int k = 0; k < kMaximumButtonCount; ++k) {
        auto button = std::make_shared<ZUNScaleImageButton>();
        button->setBackgroundColor(UIColor::clearColor());
        button->setBackgroundImage(UIImage::imageNamed("btn_pressed_layer"), UIControlStateHighlighted);
        zun_addTransitionToNormalStateBehavior(*button);
        button->addTarget(nullptr, bindWeak(weakSelf, &ZUNSAColumnCell::itemButtonAction), UIControlEventTouchUpInside);
        containerView_->addSubview(button);
        buttons_[static_cast<size_t>(k)] = button;

        auto label = std::make_shared<UILabel>(CGRectMake(0, 0, 60, kColumnLabelHeight));
        label->setTextAlignment(NSTextAlignmentCenter);
        label->setTextColor(UIColor::whiteColor());
        label->setFont(UIFont::systemFontOfSize(ZUNStyleSheet::designLength(24)));
        containerView_->addSubview(label);
        labels_[static_cast<size_t>(k)] = label;
    }
}

void ZUNSAColumnCell::setButtonTag() {
    for (int k = 0; k < kMaximumButtonCount; ++k) buttons_[static_cast<size_t>(k)]->setTag(k);
}

void ZUNSAColumnCell::layoutButtons() {
    ZUN_ASSERT_MAIN_THREAD();
    const CGFloat d = columnButtonSide();
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    const CGFloat spacing = (width - 4 * d - kColumnFourButtonMargins) / 3;
    for (size_t k = 0; k < buttons_.size(); ++k) {
        ConstraintBuilder::remake(buttons_[k], [&](ConstraintMaker& make) {
            if (k == 0) {
                make.leading().equalTo(containerView_).offset(kColumnFirstButtonLeading);
            } else {
                make.leading().equalTo(ViewAttribute::trailing(buttons_[k - 1])).offset(spacing);
            }
            make.top().equalTo(containerView_).offset(ZUNStyleSheet::designLength(46));
            make.width().height().equalTo(d);
        });
    }
    layoutLabels();
}

void ZUNSAColumnCell::layoutSubViewsForButtonCount(long count) {
    ZUN_ASSERT_MAIN_THREAD();
    if (count < 1 || count > 3) {
        layoutButtons();
        return;
    }
    const CGFloat d = columnButtonSide();
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    const CGFloat c = static_cast<CGFloat>(count);
    const CGFloat gap = (width - c * d) / (c + 1);
    for (long k = 0; k < count; ++k) {
        const CGFloat leading = d * static_cast<CGFloat>(k) + gap * static_cast<CGFloat>(k + 1);
        ConstraintBuilder::remake(buttons_[static_cast<size_t>(k)], [&](ConstraintMaker& make) {
            make.leading().equalTo(containerView_).offset(leading);
            make.top().equalTo(containerView_).offset(ZUNStyleSheet::designLength(46));
            make.width().height().equalTo(d);
        });
    }
    layoutLabels();
}

void ZUNSAColumnCell::layoutLabels() {
    for (size_t k = 0; k < labels_.size(); ++k) {
        const auto& button = buttons_[k];
        ConstraintBuilder::remake(labels_[k], [&](ConstraintMaker& make) {
            make.height().equalTo(kColumnLabelHeight);
            make.width().equalTo(containerView_).multipliedBy(0.25);
            make.top().equalTo(ViewAttribute::bottom(button)).offset(kColumnLabelTopSpace);
            make.centerX().equalTo(button);
        });
    }
}

void ZUNSAColumnCell::updateInfo(const std::shared_ptr<NSObject>& info) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNDiscoveryCell::updateInfo(info);
    const auto model = std::dynamic_pointer_cast<ZUNSAColumnModel>(info);
    if (!model) return;
    const auto& items = model->columnItems;
    const long count = static_cast<long>(items.size());
    layoutSubViewsForButtonCount(count);
    for (size_t k = 0; k < buttons_.size(); ++k) {
        const bool shown = k < items.size();
        buttons_[k]->setHidden(!shown);
        labels_[k]->setHidden(!shown);
        if (!shown) continue;
        const auto& item = items[k];
        setButtonImage(buttons_[k], item);
        const std::optional<std::string> title = item ? item->title : std::nullopt;
        labels_[k]->setText(title);
        buttons_[k]->titleLabel()->setText(title);
    }
}

const std::map<std::string, std::string>& ZUNSAColumnCell::imageNameDictionary() {
    static const std::map<std::string, std::string> names = {
        {"布阵攻略", "btn_formation"}, {"巅峰高手", "btn_master"},  {"高手进阶", "btn_masterup"},
        {"通关技巧", "btn_passskill"}, {"快速升级", "btn_levelup"}, {"竞技场攻略", "btn_arena"},
    };
    return names;
}

void ZUNSAColumnCell::setButtonImage(const std::shared_ptr<UIButton>& button,
                                     const std::shared_ptr<ZUNSAColumnItemModel>& model) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!button) return;
    const std::optional<std::string> title = model ? model->title : std::nullopt;
    const std::optional<NSURL> url = model && model->iconURL ? NSURL::URLWithString(*model->iconURL) : std::nullopt;
    std::weak_ptr<UIButton> weakButton = button;
    setImageWithURL(button, url, UIControlStateNormal, UIImage::imageNamed("btn_formation_normal"), 0,
                    [weakButton, title](std::shared_ptr<UIImage> image, NSErrorPtr, ZUNImageCacheType,
                                        const std::optional<NSURL>&) {
                        if (image || !title) return;
                        auto button = weakButton.lock();
                        if (!button) return;
                        const auto& names = imageNameDictionary();
                        const auto found = names.find(*title);
                        if (found == names.end()) return;
                        auto normal = UIImage::imageNamed(found->second + "_normal");
                        if (!normal) return;
                        button->setImage(normal, UIControlStateNormal);
                        button->setImage(UIImage::imageNamed(found->second + "_pressed"), UIControlStateHighlighted);
                    });
}

void ZUNSAColumnCell::itemButtonAction(const std::shared_ptr<UIControl>& button) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!button) return;
    reportItemAction(button);
    UIView::transitionWithView(
        button, 10.0,
        UIViewAnimationOptionTransitionCrossDissolve | UIViewAnimationOptionBeginFromCurrentState |
            UIViewAnimationOptionAllowUserInteraction,
        [] {}, nullptr);
}

void ZUNSAColumnCell::setSelected(bool) {}

void ZUNSAColumnCell::setHighlighted(bool) {}
