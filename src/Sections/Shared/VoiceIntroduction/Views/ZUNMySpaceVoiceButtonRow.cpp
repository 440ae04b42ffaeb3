#include "Sections/Shared/VoiceIntroduction/Views/ZUNMySpaceVoiceButtonRow.h"

#include "General/Controls/UIButton+ZUNButtonStyle.h"
#include "General/Controls/ZUNEasyHitButton.h"
#include "General/StyleSheets/Areas/ZUNMySpaceStyleSheet.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

ZUNMySpaceStyleSheet* rowSheet() {
    return ZUNMySpaceStyleSheet::currentStyleSheet();
}

}  // namespace

ZUNMySpaceVoiceButtonRow::ZUNMySpaceVoiceButtonRow() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto s = rowSheet();
    UIView* row = this;

    retryButton_ = std::make_shared<ZUNEasyHitButton>(CGRectZero);
    retryButton_->setTitle("重录", UIControlStateNormal);
    retryButton_->titleLabel()->setFont(s->fontOfH3());
    applyPlainStyleWithTintColor(*retryButton_, *s->colorOfBlueTint());
    addSubview(retryButton_);
    const CGFloat retryBottom = s->retryButtonBottomMargin();
    ConstraintBuilder::make(retryButton_, [row, retryBottom](ConstraintMaker& make) {
        make.centerX().equalTo(row);
        make.bottom().equalTo(row).offset(-retryBottom);
    });

    const CGFloat side = s->doneButtonSize();
    const CGFloat spread = spreadOffset();
    playButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    playButton_->setImage(UIImage::imageNamed("btn_record_play_normal"), UIControlStateNormal);
    addSubview(playButton_);
    ConstraintBuilder::make(playButton_, [row, side, spread](ConstraintMaker& make) {
        make.top().equalTo(row);
        make.size().equalTo(CGSizeMake(side, side));
        make.centerX().equalTo(row).offset(-spread);
    });

    doneButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    doneButton_->setImage(UIImage::imageNamed("btn_record_confirm_normal"), UIControlStateNormal);
    doneButton_->setImage(UIImage::imageNamed("btn_record_confirm_pressed"), UIControlStateHighlighted);
    addSubview(doneButton_);
    ConstraintBuilder::make(doneButton_, [row, side, spread](ConstraintMaker& make) {
        make.top().equalTo(row);
        make.size().equalTo(CGSizeMake(side, side));
        make.centerX().equalTo(row).offset(spread);
    });
}

double ZUNMySpaceVoiceButtonRow::rowHeight() {
    const auto s = rowSheet();
    return s->doneButtonBottomMargin() + s->doneButtonSize();
}

double ZUNMySpaceVoiceButtonRow::spreadOffset() {
    const auto s = rowSheet();
    return s->playDoneButtonInnerMargin() / 2 + s->doneButtonSize() / 2;
}

void ZUNMySpaceVoiceButtonRow::setPlayDoneOffset(double offset) {
    UIView* row = this;
    ConstraintBuilder::update(playButton_,
                              [row, offset](ConstraintMaker& make) { make.centerX().equalTo(row).offset(-offset); });
    ConstraintBuilder::update(doneButton_,
                              [row, offset](ConstraintMaker& make) { make.centerX().equalTo(row).offset(offset); });
}

void ZUNMySpaceVoiceButtonRow::showPlaying(bool playing) {
    playButton_->setImage(UIImage::imageNamed(playing ? "btn_record_stop_normal" : "btn_record_play_normal"),
                          UIControlStateNormal);
    playButton_->setImage(UIImage::imageNamed(playing ? "btn_record_stop_pressed" : "btn_record_play_pressed"),
                          UIControlStateHighlighted);
}
