#include "Sections/GameForum/Composer/ZUNGameForumPostRewardFlowerViewController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "General/Additions/UIImage+QelEnhanced.h"
#include "General/StyleSheets/Areas/ZUNGameForumStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/NSLayoutConstraint.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/GameForum/Cells/ZUNGameForumPostCellText.h"
#include "Sections/GameForum/Model/ZUNGameForumConfigModel.h"
#include "Sections/Shared/Presents/Manager/ZUNPresentManager.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

ZUNGameForumStyleSheet* rewardSheet() {
    return ZUNGameForumStyleSheet::currentStyleSheet();
}

std::int64_t rewardBalance() {
    return ZUNPresentManager::manager()->flowerCount();
}

constexpr const char* kRewardRules =
    "规则：\n"
    "1. 发布后24小时内指定一个最佳回复送出鲜花；\n"
    "2. 如果未指定，则系统自动选取获赞数最高的回复为最佳，获赞数相同优先选取时间较前的回复；\n"
    "3. 如果24小时内该帖没有回复，则系统自动返还鲜花。";

}  // namespace

ZUNGameForumPostRewardFlowerViewController::ZUNGameForumPostRewardFlowerViewController(
    PassKey<ZUNGameForumPostRewardFlowerViewController>) {}

std::shared_ptr<ZUNGameForumPostRewardFlowerViewController>
ZUNGameForumPostRewardFlowerViewController::initWithPickedFlowerCount(std::int64_t pickedFlowerCount) {
    ZUN_ASSERT_MAIN_THREAD();
    auto controller = std::make_shared<ZUNGameForumPostRewardFlowerViewController>(
        PassKey<ZUNGameForumPostRewardFlowerViewController>());
    auto config = ZUNGameForumConfigModel::currentModel();
    if (config) controller->flowerCountOptions_ = config->rewardFlowerOptions;
    auto& options = controller->flowerCountOptions_;
    if (std::find(options.begin(), options.end(), 0) == options.end()) options.push_back(0);
    controller->view();
    controller->updateFlowerTotalCount();
    controller->setPickedFlowerCount(pickedFlowerCount);
    return controller;
}

void ZUNGameForumPostRewardFlowerViewController::setFlowerCountPickedBlock(std::function<void(std::int64_t)> block) {
    ZUN_ASSERT_MAIN_THREAD();
    flowerCountPickedBlock = std::move(block);
}

void ZUNGameForumPostRewardFlowerViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewDidLoad();
    setTitle(std::string(kTitle));
    createComponents();
}

void ZUNGameForumPostRewardFlowerViewController::viewWillLayoutSubviews() {
    ZUNUIViewController::viewWillLayoutSubviews();
    const CGFloat guide = topLayoutGuide() ? topLayoutGuide()->length() : 0;
    if (headerTopConstraint_) headerTopConstraint_->setConstant(guide + rewardSheet()->lengthOfVerticalGroupSpacing());
}

void ZUNGameForumPostRewardFlowerViewController::createComponents() {
    const auto& css = rewardSheet();
    const auto root = view();
    const CGFloat margin = css->lengthOfGlobalLeftRightMargin();
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;

    headerLabel_ = std::make_shared<UILabel>();
    headerLabel_->setTextColor(css->colorOfDarkText());
    headerLabel_->setFont(css->fontOfH4());
    headerLabel_->setText("悬赏鲜花数");
    root->addSubview(headerLabel_);
    headerTopConstraint_ = ConstraintBuilder::make(headerLabel_, [&](ConstraintMaker& make) {
                               make.top().equalTo(root).offset(css->lengthOfVerticalGroupSpacing());
                           }).front();
    ConstraintBuilder::make(headerLabel_, [&](ConstraintMaker& make) { make.left().equalTo(root).offset(margin); });

    currentFlowerCountLabel_ = std::make_shared<UILabel>();
    currentFlowerCountLabel_->setTextColor(css->colorOfRedTint());
    currentFlowerCountLabel_->setFont(css->fontOfH4());
    root->addSubview(currentFlowerCountLabel_);
    ConstraintBuilder::make(currentFlowerCountLabel_, [&](ConstraintMaker& make) {
        make.right().equalTo(root).offset(-margin);
        make.baseline().equalTo(ViewAttribute::baseline(headerLabel_));
    });

    auto giveableLabel = std::make_shared<UILabel>();
    giveableLabel->setTextColor(css->colorOfDarkText());
    giveableLabel->setFont(css->fontOfH4());
    giveableLabel->setText("可送鲜花");
    root->addSubview(giveableLabel);
    ConstraintBuilder::make(giveableLabel, [&](ConstraintMaker& make) {
        make.right().equalTo(ViewAttribute::left(currentFlowerCountLabel_)).offset(-css->lengthOfHorizontalSpacing4());
        make.baseline().equalTo(ViewAttribute::baseline(headerLabel_));
    });

    flowerButtons_.clear();
    const CGSize buttonSize = css->postRewardFlowerButtonSize();
    for (std::size_t i = 0; i < flowerCountOptions_.size(); ++i) {
        auto button = createButtonWithCount(flowerCountOptions_[i]);
        root->addSubview(button);
        ConstraintBuilder::make(button, [&](ConstraintMaker& make) {
            make.size().equalTo(buttonSize);
            if (i % 2 == 0) {
                make.left().equalTo(root).offset(margin);
            } else {
                make.right().equalTo(root).offset(-margin);
            }
            if (i < 2) {
                make.top().equalTo(ViewAttribute::bottom(headerLabel_)).offset(css->lengthOfVerticalGroupSpacing());
            } else {
                make.top()
                    .equalTo(ViewAttribute::bottom(flowerButtons_[i - 2]))
                    .offset(css->lengthOfVerticalSpacing2());
            }
        });
        flowerButtons_.push_back(button);
    }

    rulesLabel_ = std::make_shared<UILabel>();
    rulesLabel_->setFont(css->fontOfH6());
    rulesLabel_->setTextColor(css->colorOfDarkText());
    rulesLabel_->setNumberOfLines(0);
    rulesLabel_->setPreferredMaxLayoutWidth(width - 2 * margin);
    rulesLabel_->setText(kRewardRules);
    root->addSubview(rulesLabel_);
    ConstraintBuilder::make(rulesLabel_, [&](ConstraintMaker& make) {
        make.left().equalTo(root).offset(margin);
        make.right().equalTo(root).offset(-margin);
        const CGFloat gap = std::round(width * 48 / 720);
        if (flowerButtons_.empty()) {
            make.top().equalTo(ViewAttribute::bottom(headerLabel_)).offset(gap);
        } else {
            make.top().equalTo(ViewAttribute::bottom(flowerButtons_.back())).offset(gap);
        }
    });
}

std::shared_ptr<UIButton> ZUNGameForumPostRewardFlowerViewController::createButtonWithCount(std::int64_t count) {
    const auto& css = rewardSheet();
    const auto dark = css->colorOfDarkText();
    const auto red = css->colorOfRedTint();
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->titleLabel()->setFont(css->fontOfH4());
    button->setTitleColor(dark, UIControlStateNormal);
    button->setTitleColor(dark, UIControlStateHighlighted);
    button->setTitleColor(red, UIControlStateSelected);
    button->setTitleColor(red, UIControlStateSelected | UIControlStateHighlighted);
    button->setTitleColor(dark->colorWithAlphaComponent(css->hollowButtonDisableTextColorAlpha()),
                          UIControlStateDisabled);
    const auto pressed = imageWithColor(
        *dark->colorWithAlphaComponent(css->hollowButtonHighlightedBackgroundColorAlpha()), CGSizeMake(1, 1));
    button->setBackgroundImage(pressed, UIControlStateHighlighted);
    button->setBackgroundImage(pressed, UIControlStateSelected | UIControlStateHighlighted);
    button->setAdjustsImageWhenHighlighted(false);
    button->setAdjustsImageWhenDisabled(false);
    button->setClipsToBounds(true);
    if (count > 0) {
        button->setTitle(ZUNGameForumFlowerCountText(count), UIControlStateNormal);
        button->setImage(UIImage::imageNamed("gift_flower_short"), UIControlStateNormal);
    } else {
        button->setTitle(std::string(kNoRewardTitle), UIControlStateNormal);
    }
    std::weak_ptr<ZUNGameForumPostRewardFlowerViewController> weakSelf =
        self<ZUNGameForumPostRewardFlowerViewController>();
    button->addTarget(self<NSObject>(),
                      bindWeak(weakSelf, &ZUNGameForumPostRewardFlowerViewController::buttonTouchedWithCount, count),
                      UIControlEventTouchUpInside);
    return button;
}

void ZUNGameForumPostRewardFlowerViewController::updateFlowerTotalCount() {
    ZUN_ASSERT_MAIN_THREAD();
    const std::int64_t flowers = rewardBalance();
    if (currentFlowerCountLabel_) currentFlowerCountLabel_->setText(std::to_string(flowers));
    if (flowers < pickedFlowerCount_) pickedFlowerCount_ = 0;
}

void ZUNGameForumPostRewardFlowerViewController::setPickedFlowerCount(std::int64_t count) {
    ZUN_ASSERT_MAIN_THREAD();
    pickedFlowerCount_ = rewardBalance() < count ? 0 : count;
    updateButton();
    updateButtonStyle();
}

void ZUNGameForumPostRewardFlowerViewController::updateButton() {
    const std::int64_t flowers = rewardBalance();
    for (std::size_t i = 0; i < flowerButtons_.size() && i < flowerCountOptions_.size(); ++i) {
        const std::int64_t option = flowerCountOptions_[i];
        flowerButtons_[i]->setEnabled(flowers >= option);
        flowerButtons_[i]->setSelected(option == pickedFlowerCount_ && flowers >= pickedFlowerCount_);
    }
}

void ZUNGameForumPostRewardFlowerViewController::updateButtonStyle() {
    const auto& css = rewardSheet();
    for (const auto& button : flowerButtons_) {
        const auto layer = button->layer();
        if (button->isEnabled() && button->isSelected()) {
            layer->setBorderWidth(2 * css->lengthOf1px());
            layer->setBorderColor(css->colorOfRedTint()->CGColor());
        } else {
            layer->setBorderWidth(css->lengthOf1px());
            auto color = css->colorOfDarkText();
            if (!button->isEnabled()) color = color->colorWithAlphaComponent(css->hollowButtonDisableTextColorAlpha());
            layer->setBorderColor(color->CGColor());
        }
    }
}

void ZUNGameForumPostRewardFlowerViewController::buttonTouchedWithCount(std::int64_t count) {
    ZUN_ASSERT_MAIN_THREAD();
    setPickedFlowerCount(count);
    if (flowerCountPickedBlock) flowerCountPickedBlock(count);
}
