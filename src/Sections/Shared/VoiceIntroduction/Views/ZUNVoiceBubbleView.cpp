#include "Sections/Shared/VoiceIntroduction/Views/ZUNVoiceBubbleView.h"

#include <cmath>

#include "General/Controls/UIControl+ZUNTransitionToNormalStateBehavior.h"
#include "General/StyleSheets/Areas/ZUNHomepageStyleSheet.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

const char* iconNameForType(long type) {
    switch (type) {
        case ZUNVoiceBubbleView::kTypeRecord:
            return "ic_profile_record";
        case ZUNVoiceBubbleView::kTypeOwnRecording:
            return "ic_profile_arrow";
        case ZUNVoiceBubbleView::kTypePlay:
            return "ic_message_play_white";
        case ZUNVoiceBubbleView::kTypeStop:
            return "ic_message_stop_white";
        default:
            return nullptr;
    }
}

}  // namespace

ZUNVoiceBubbleView::ZUNVoiceBubbleView() {
    setup();
}

ZUNVoiceBubbleView::ZUNVoiceBubbleView(CGRect frame) : UIView(frame) {
    setup();
}

std::string ZUNVoiceBubbleView::tipsWithSeconds(double seconds) {
    const double whole = std::isfinite(seconds) ? std::trunc(seconds) : 0;
    return std::to_string(static_cast<long long>(whole)) + "\"";
}

bool ZUNVoiceBubbleView::hasVoice(const std::optional<std::string>& url, double duration) {
    return url && !url->empty() && duration > 0;
}

void ZUNVoiceBubbleView::setup() {
    if (backgoundButton_) {
        return;
    }
    type_ = kTypeNone;
    const auto sheet = ZUNHomepageStyleSheet::currentStyleSheet();

    backgoundButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    backgoundButton_->setBackgroundImage(UIImage::imageNamed("bubble_left_white"), UIControlStateNormal);
    zun_addTransitionToNormalStateBehavior(*backgoundButton_);
    // The button reaches the bubble through its superview, so it holds nothing
    // of the bubble.
    backgoundButton_->addTarget(
        nullptr,
        [](const std::shared_ptr<UIControl>& sender) {
            auto bubble = sender ? std::dynamic_pointer_cast<ZUNVoiceBubbleView>(sender->superview()) : nullptr;
            if (bubble && bubble->voiceBubbleAction_) {
                auto action = bubble->voiceBubbleAction_;
                action(bubble->type_);
            }
        },
        UIControlEventTouchUpInside);
    addSubview(backgoundButton_);

    iconImageView_ = std::make_shared<UIImageView>();
    iconImageView_->setContentMode(UIViewContentModeCenter);
    addSubview(iconImageView_);

    tipsLabel_ = std::make_shared<UILabel>();
    tipsLabel_->setFont(sheet->fontOfH4());
    tipsLabel_->setTextColor(sheet->colorOfLighterText());
    addSubview(tipsLabel_);

    indicatorView_ = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::White);
    indicatorView_->setUserInteractionEnabled(false);
    addSubview(indicatorView_);
}

void ZUNVoiceBubbleView::setType(long type) {
    ZUN_ASSERT_MAIN_THREAD();
    if (type == type_) {
        return;
    }
    type_ = type;
    if (const char* name = iconNameForType(type)) {
        iconImageView_->setImage(UIImage::imageNamed(name));
    }
    const bool loading = type == kTypeLoading;
    indicatorView_->setHidden(!loading);
    if (loading) {
        indicatorView_->startAnimating();
    } else {
        indicatorView_->stopAnimating();
    }
    iconImageView_->setHidden(loading);
    setNeedsUpdateConstraints();
}

void ZUNVoiceBubbleView::setTips(const std::string& tips) {
    ZUN_ASSERT_MAIN_THREAD();
    if (tips == tips_) {
        return;
    }
    tips_ = tips;
    tipsLabel_->setText(tips);
    setNeedsUpdateConstraints();
}

void ZUNVoiceBubbleView::updateConstraints() {
    const auto sheet = ZUNHomepageStyleSheet::currentStyleSheet();
    UIView* bubble = this;
    UIView* icon = iconImageView_.get();
    ConstraintBuilder::remake(backgoundButton_, [bubble](ConstraintMaker& make) { make.edges().equalTo(bubble); });
    if (type_ == kTypeOwnRecording) {
        const CGFloat iconTrailing = sheet->voiceBubbleIconImageViewTrailing();
        const CGFloat labelLeading = sheet->voicebubbleTipsLabelLeading();
        ConstraintBuilder::remake(iconImageView_, [bubble, iconTrailing](ConstraintMaker& make) {
            make.trailing().equalTo(ViewAttribute::trailing(bubble)).offset(-iconTrailing);
            make.centerY().equalTo(bubble);
        });
        ConstraintBuilder::remake(tipsLabel_, [bubble, icon, labelLeading](ConstraintMaker& make) {
            make.leading().equalTo(ViewAttribute::leading(bubble)).offset(labelLeading);
            make.centerY().equalTo(bubble);
            make.trailing().equalTo(ViewAttribute::leading(icon));
        });
    } else {
        const CGFloat iconLeading = sheet->voiceBubbleIconImageViewLeading();
        const CGFloat labelTrailing = sheet->lengthOfVerticalSpacing2();
        const CGFloat gap = sheet->lengthOfVerticalSpacing4();
        ConstraintBuilder::remake(iconImageView_, [bubble, iconLeading](ConstraintMaker& make) {
            make.leading().equalTo(ViewAttribute::leading(bubble)).offset(iconLeading).priorityLow();
            make.centerY().equalTo(bubble);
        });
        ConstraintBuilder::remake(tipsLabel_, [bubble, icon, labelTrailing, gap](ConstraintMaker& make) {
            make.centerY().equalTo(bubble);
            make.trailing().equalTo(ViewAttribute::trailing(bubble)).offset(-labelTrailing);
            make.leading().greaterThanOrEqualTo(ViewAttribute::trailing(icon)).offset(gap).priorityLow();
        });
    }
    ConstraintBuilder::remake(indicatorView_, [icon](ConstraintMaker& make) { make.edges().equalTo(icon); });
    UIView::updateConstraints();
}
