#include "Sections/GameTools/PRXE/Cells/ZUNPRXELineupCellParts.h"

#include "General/Controls/ZUNExpandableLabelView.h"
#include "General/StyleSheets/Areas/ZUNPRXEGCStyleSheet.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/GameTools/Lineup/ZUNLineupModel.h"

std::shared_ptr<ZUNExpandableLabelView> zunMakePRXELineupDescriptionView(const ZUNPRXEGCStyleSheet& css,
                                                                         std::function<void()> changed) {
    ZUN_ASSERT_MAIN_THREAD();
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width - 2 * css.lengthOfGlobalLeftRightMargin();
    auto view = ZUNExpandableLabelView::initWithFrame(CGRectMake(0, 0, width, 0));
    view->label()->setFont(css.descriptionLabelFont());
    view->label()->setTextColor(css.colorOfDarkText());
    view->label()->setPreferredMaxLayoutWidth(width);
    view->setClipsToBounds(true);
    view->setExpandedChangedBlock(std::move(changed));
    return view;
}

void zunFillPRXELineupDescription(const ZUNLineupModel& record, ZUNExpandableLabelView& labelView) {
    ZUN_ASSERT_MAIN_THREAD();
    labelView.setText(record.attributedDescription);
    labelView.setExpanded(record.cellFrame && record.cellFrame->displayMode != 0);
}

CGFloat zunPRXENaturalHeight(const std::shared_ptr<UIView>& view, CGFloat width) {
    if (!view) return 0;
    return view->sizeThatFits(CGSizeMake(width, 100000)).height;
}
