#include "Sections/Recruitment/View/HRAutoCompleteSuffixCell.h"

#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UILabel.h"

HRAutoCompleteSuffixCell::HRAutoCompleteSuffixCell(UITableViewCellStyle style,
                                                   std::optional<std::string> reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
    ZUN_ASSERT_MAIN_THREAD();
    setSeparatorInset(UIEdgeInsetsZero);
}

void HRAutoCompleteSuffixCell::setLeftPadding(double padding) {
    leftPadding_ = padding;
    setNeedsLayout();
}

void HRAutoCompleteSuffixCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    const auto label = textLabel();
    if (!label) return;
    CGRect frame = label->frame();
    frame.origin.x = leftPadding_;
    label->setFrame(frame);
}
