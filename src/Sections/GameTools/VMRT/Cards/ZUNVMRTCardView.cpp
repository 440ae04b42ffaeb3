#include "Sections/GameTools/VMRT/Cards/ZUNVMRTCardView.h"

#include "General/StyleSheets/Areas/ZUNVMRTStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Support/Layout/ConstraintBuilder.h"

std::shared_ptr<ZUNVMRTCardView> ZUNVMRTCardView::initWithFrame(CGRect frame) {
    auto card = std::make_shared<ZUNVMRTCardView>(PassKey<ZUNVMRTCardView>(), frame);
    card->setupSubviews();
    return card;
}

ZUNVMRTCardView::ZUNVMRTCardView(PassKey<ZUNVMRTCardView>, CGRect frame) : UIView(frame) {}

void ZUNVMRTCardView::setupSubviews() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto& css = ZUNVMRTStyleSheet::currentStyleSheet();
    const CGFloat v1 = css->lengthOfVerticalSpacing1();

    backgroundView_ = std::make_shared<UIImageView>(UIImage::imageNamed("bg_vmrt"));
    backgroundView_->setContentMode(UIViewContentModeScaleToFill);
    addSubview(backgroundView_);
    ConstraintBuilder::make(backgroundView_, [this](ConstraintMaker& make) { make.edges().equalTo(this); });

    titleLabel_ = std::make_shared<UILabel>(CGRectZero);
    titleLabel_->setFont(css->fontOfH4());
    titleLabel_->setTextColor(css->colorOfDarkerText());
    addSubview(titleLabel_);
    ConstraintBuilder::make(titleLabel_, [this, &css, v1](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::leading(this)).offset(v1);
        make.top().equalTo(ViewAttribute::top(this)).offset(css->titleLabelToTopInTitleAndContentView());
    });

    modifyButton_ = std::make_shared<UIButton>(UIButtonTypeCustom);
    modifyButton_->setTitle("修改", UIControlStateNormal);
    modifyButton_->setTitleColor(css->colorOfModifyButtonTitle(), UIControlStateNormal);
    modifyButton_->titleLabel()->setFont(css->fontOfH4());
    std::weak_ptr<ZUNVMRTCardView> weakSelf = self<ZUNVMRTCardView>();
    modifyButton_->addTarget(
        nullptr,
        [weakSelf](const std::shared_ptr<UIControl>&) {
            auto card = weakSelf.lock();
            if (!card || !card->modifyBlock_) return;
            auto block = card->modifyBlock_;
            block();
        },
        UIControlEventTouchUpInside);
    addSubview(modifyButton_);
    ConstraintBuilder::make(modifyButton_, [this, &css, v1](ConstraintMaker& make) {
        make.trailing().equalTo(ViewAttribute::trailing(this)).offset(-v1);
        make.centerY().equalTo(ViewAttribute::centerY(titleLabel_));
        make.width().equalTo(css->zunTabControlHeight());
        make.height().equalTo(css->zunTabControlHeight());
    });

    seperatorLineView_ = std::make_shared<UIView>(CGRectZero);
    seperatorLineView_->setBackgroundColor(css->colorOfSeperatorLineView());
    addSubview(seperatorLineView_);
    ConstraintBuilder::make(seperatorLineView_, [this, &css](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::leading(titleLabel_));
        make.trailing().equalTo(ViewAttribute::trailing(modifyButton_));
        make.top().equalTo(ViewAttribute::top(this)).offset(css->seperatorLineViewToTop());
        make.height().equalTo(css->seperatorLineViewHeight());
    });
}

void ZUNVMRTCardView::setIsShowModifyButton(bool show) {
    ZUN_ASSERT_MAIN_THREAD();
    isShowModifyButton_ = show;
    modifyButton_->setHidden(!show);
}

std::shared_ptr<UIView> ZUNVMRTCardView::addContentView(const std::shared_ptr<UIView>& view,
                                                        const ConstraintsBlock& constraints) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!view) return nullptr;
    if (contentView_ && contentView_ != view) contentView_->removeFromSuperview();
    addSubview(view);
    if (constraints) {
        ConstraintBuilder::remake(view, constraints);
    } else {
        const CGFloat h1 = ZUNVMRTStyleSheet::currentStyleSheet()->lengthOfHorizontalSpacing1();
        ConstraintBuilder::make(view, [this, h1](ConstraintMaker& make) {
            make.leading().equalTo(ViewAttribute::leading(this)).offset(h1);
            make.trailing().equalTo(ViewAttribute::trailing(this)).offset(-h1);
            make.top().equalTo(ViewAttribute::bottom(seperatorLineView_)).offset(h1);
            make.bottom().equalTo(ViewAttribute::bottom(this)).offset(-h1);
        });
    }
    contentView_ = view;
    return contentView_;
}
