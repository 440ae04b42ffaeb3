#include "Sections/GameTools/VMRT/Talents/ZUNAddAndMinusView.h"

#include "General/Additions/UIImage+QelEnhanced.h"
#include "General/Controls/UIButton+ZUNButtonStyle.h"
#include "General/Controls/UIControl+ZUNTransitionToNormalStateBehavior.h"
#include "General/StyleSheets/Areas/ZUNVMRTStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Support/Layout/ConstraintBuilder.h"

std::shared_ptr<ZUNAddAndMinusView> ZUNAddAndMinusView::initWithFrame(CGRect frame) {
    auto view = std::make_shared<ZUNAddAndMinusView>(PassKey<ZUNAddAndMinusView>(), frame);
    view->setupSubviews();
    return view;
}

ZUNAddAndMinusView::ZUNAddAndMinusView(PassKey<ZUNAddAndMinusView>, CGRect frame) : UIView(frame) {}

void ZUNAddAndMinusView::setupSubviews() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto& css = ZUNVMRTStyleSheet::currentStyleSheet();
    const CGSize buttonSize = css->sizeOfAddButton();
    const CGFloat h2 = css->lengthOfHorizontalSpacing2();
    const auto background = imageWithColor(*css->colorOfIconAndTextView(), buttonSize);
    std::weak_ptr<ZUNAddAndMinusView> weakSelf = self<ZUNAddAndMinusView>();

    const auto makeButton = [&](const char* imageName, Block ZUNAddAndMinusView::*block, const char* actionId) {
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setImage(UIImage::imageNamed(imageName), UIControlStateNormal);
        button->setBackgroundImage(background, UIControlStateNormal);
        applyPlainStyle(*button);
        zun_addTransitionToNormalStateBehavior(button);
        button->layer()->setCornerRadius(css->borderWidthOfIconAndTextView());
        button->setClipsToBounds(true);
        button->addTarget(
            nullptr,
            [weakSelf, block](const std::shared_ptr<UIControl>&) {
                auto strong = weakSelf.lock();
                if (!strong) return;
                const auto action = (*strong).*block;
                if (action) action(strong);
            },
            UIControlEventTouchUpInside, actionId);
        addSubview(button);
        return button;
    };

    minusButton_ = makeButton("ic_minus_white", &ZUNAddAndMinusView::minusBlock, "minus");
    ConstraintBuilder::make(minusButton_, [this, buttonSize](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::leading(this));
        make.centerY().equalTo(ViewAttribute::centerY(this));
        make.size().equalTo(buttonSize);
    });

    valueLabel_ = std::make_shared<UILabel>(CGRectZero);
    valueLabel_->setFont(css->monospacedDigitFontOfPreferedSize(css->fontOfH4()->pointSize()));
    valueLabel_->setTextColor(css->colorOfDarkerText());
    addSubview(valueLabel_);
    ConstraintBuilder::make(valueLabel_, [this, h2](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::trailing(minusButton_)).offset(h2);
        make.centerY().equalTo(ViewAttribute::centerY(this));
    });

    addButton_ = makeButton("ic_add_white", &ZUNAddAndMinusView::addBlock, "add");
    ConstraintBuilder::make(addButton_, [this, buttonSize, h2](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::trailing(valueLabel_)).offset(h2);
        make.centerY().equalTo(ViewAttribute::centerY(this));
        make.trailing().equalTo(ViewAttribute::trailing(this));
        make.bottom().equalTo(ViewAttribute::bottom(this));
        make.size().equalTo(buttonSize);
    });
    updateValueLabel();
}

void ZUNAddAndMinusView::setCurrentValue(std::int64_t value) {
    ZUN_ASSERT_MAIN_THREAD();
    currentValue_ = value;
    updateValueLabel();
}

void ZUNAddAndMinusView::setTotalValue(std::int64_t value) {
    ZUN_ASSERT_MAIN_THREAD();
    totalValue_ = value;
    updateValueLabel();
}

void ZUNAddAndMinusView::updateValueLabel() {
    if (valueLabel_) valueLabel_->setText(std::to_string(currentValue_) + "/" + std::to_string(totalValue_));
}
