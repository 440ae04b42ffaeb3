#include "Sections/GameTools/VMRT/Talents/ZUNVMRTTalentTopView.h"

#include "General/Controls/UIButton+ZUNButtonStyle.h"
#include "General/Controls/UIControl+ZUNTransitionToNormalStateBehavior.h"
#include "General/StyleSheets/Areas/ZUNVMRTStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/GameTools/VMRT/Cards/ZUNVMRTIconAndTextView.h"
#include "Support/Layout/ConstraintBuilder.h"

std::shared_ptr<ZUNVMRTTalentTopView> ZUNVMRTTalentTopView::initWithFrame(CGRect frame) {
    auto view = std::make_shared<ZUNVMRTTalentTopView>(PassKey<ZUNVMRTTalentTopView>(), frame);
    view->setupSubviews();
    return view;
}

ZUNVMRTTalentTopView::ZUNVMRTTalentTopView(PassKey<ZUNVMRTTalentTopView>, CGRect frame) : UIView(frame) {}

void ZUNVMRTTalentTopView::setupSubviews() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto& css = ZUNVMRTStyleSheet::currentStyleSheet();
    const CGFloat margin = css->lengthOfGlobalLeftRightMargin();

    pointView_ = std::make_shared<UIView>(CGRectZero);
    pointView_->setBackgroundColor(css->colorOfListOrCardBackground());
    addSubview(pointView_);
    ConstraintBuilder::make(pointView_, [this, &css](ConstraintMaker& make) {
        make.leading().trailing().top().equalTo(this);
        make.height().equalTo(css->heightOfTalentChooseTopView());
    });

    pointTipsLabel_ = std::make_shared<UILabel>(CGRectZero);
    pointTipsLabel_->setText("可分配点数：");
    pointTipsLabel_->setFont(css->fontOfH4());
    pointTipsLabel_->setTextColor(css->colorOfDarkText());
    pointView_->addSubview(pointTipsLabel_);
    ConstraintBuilder::make(pointTipsLabel_, [this, margin](ConstraintMaker& make) {
        make.centerY().equalTo(ViewAttribute::centerY(pointView_));
        make.leading().equalTo(ViewAttribute::leading(pointView_)).offset(margin);
    });

    pointValueLabel_ = std::make_shared<UILabel>(CGRectZero);
    pointValueLabel_->setFont(css->monospacedDigitFontOfPreferedSize(css->fontOfH4()->pointSize()));
    pointValueLabel_->setTextColor(css->colorOfDarkerText());
    pointView_->addSubview(pointValueLabel_);
    ConstraintBuilder::make(pointValueLabel_, [this](ConstraintMaker& make) {
        make.centerY().equalTo(ViewAttribute::centerY(pointView_));
        make.leading().equalTo(ViewAttribute::trailing(pointTipsLabel_));
    });

    resetPointButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    applyPlainStyleWithTintColor(*resetPointButton_, *css->colorOfBlueTint());
    resetPointButton_->setTitle("重置加点", UIControlStateNormal);
    resetPointButton_->setTitleColor(css->colorOfBlueTint(), UIControlStateNormal);
    resetPointButton_->titleLabel()->setFont(css->fontOfH4());
    zun_addTransitionToNormalStateBehavior(resetPointButton_);
    std::weak_ptr<ZUNVMRTTalentTopView> weakSelf = self<ZUNVMRTTalentTopView>();
    resetPointButton_->addTarget(
        nullptr,
        [weakSelf](const std::shared_ptr<UIControl>&) {
            auto strong = weakSelf.lock();
            if (strong && strong->resetBlock) strong->resetBlock();
        },
        UIControlEventTouchUpInside, "reset");
    pointView_->addSubview(resetPointButton_);
    ConstraintBuilder::make(resetPointButton_, [this, margin, &css](ConstraintMaker& make) {
        make.centerY().equalTo(ViewAttribute::centerY(pointView_));
        make.trailing().equalTo(ViewAttribute::trailing(pointView_)).offset(-margin);
        make.height().equalTo(css->minimumButtonArea().height);
    });

    seperatorLineView_ = std::make_shared<UIView>(CGRectZero);
    seperatorLineView_->setBackgroundColor(css->colorOfSeperatorOnLightBackground());
    pointView_->addSubview(seperatorLineView_);
    ConstraintBuilder::make(seperatorLineView_, [this, &css](ConstraintMaker& make) {
        make.leading().trailing().bottom().equalTo(pointView_);
        make.height().equalTo(css->lengthOf1px());
    });

    const CGFloat screenWidth = UIScreen::mainScreen()->bounds().size.width;
    const CGFloat leading = css->talentChooseLevelItemToleading();
    const CGFloat gap = css->talentChooselevelItemGap();
    const CGFloat width = (screenWidth - 2 * leading - 3 * gap) / 4;
    for (std::size_t i = 0; i < kSlotCount; ++i) {
        auto item = ZUNVMRTIconAndTextView::initWithFrame(CGRectZero);
        addSubview(item);
        const CGFloat x = leading + static_cast<CGFloat>(i) * (width + gap);
        ConstraintBuilder::make(item, [this, x, &css](ConstraintMaker& make) {
            make.leading().equalTo(ViewAttribute::leading(this)).offset(x);
            make.top().equalTo(ViewAttribute::bottom(pointView_)).offset(css->talentChooseLevelItemTop());
            make.bottom().equalTo(ViewAttribute::bottom(this));
        });
        talentItems_[i] = std::move(item);
    }
}

void ZUNVMRTTalentTopView::setIsShowPointView(bool show) {
    ZUN_ASSERT_MAIN_THREAD();
    isShowPointView_ = show;
    pointView_->setHidden(!show);
    const auto& css = ZUNVMRTStyleSheet::currentStyleSheet();
    const CGFloat height = show ? css->heightOfTalentChooseTopView() : 0;
    ConstraintBuilder::update(pointView_, [height](ConstraintMaker& make) { make.height().equalTo(height); });
    setNeedsUpdateConstraints();
}
