#include "Sections/Shared/VoiceIntroduction/Views/ZUNMySpaceVoiceStopwatchPanel.h"

#include "General/StyleSheets/Areas/ZUNMySpaceStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UILabel.h"
#include "Sections/Shared/VoiceIntroduction/Views/ZUNMySpaceVoiceStopwatchView.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNMySpaceVoiceStopwatchPanel::ZUNMySpaceVoiceStopwatchPanel() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto s = ZUNMySpaceStyleSheet::currentStyleSheet();
    UIView* container = this;
    stopwatchView_ = std::make_shared<ZUNMySpaceVoiceStopwatchView>();
    addSubview(stopwatchView_);
    ConstraintBuilder::make(stopwatchView_,
                            [container](ConstraintMaker& make) { make.top().leading().trailing().equalTo(container); });
    buddyLabel_ = std::make_shared<UILabel>();
    buddyLabel_->setFont(s->fontOfH3());
    buddyLabel_->setTextColor(s->colorOfDarkText());
    buddyLabel_->setTextAlignment(NSTextAlignmentCenter);
    addSubview(buddyLabel_);
    UIView* stopwatch = stopwatchView_.get();
    const CGFloat gap = s->lengthOfVerticalSpacing2();
    ConstraintBuilder::make(buddyLabel_, [container, stopwatch, gap](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::bottom(stopwatch)).offset(gap);
        make.leading().trailing().bottom().equalTo(container);
    });
}
