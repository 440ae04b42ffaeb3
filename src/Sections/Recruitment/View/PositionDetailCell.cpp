/*
 * Builds the row's views once in the constructor and places them again on each layout pass from
 * the cell's current bounds. The public icon and labels are filled from outside, and
 * heightForContent gives the row height before a cell exists. That height and the layout are two
 * halves of one sum: font, side margins and vertical offsets must agree in both, or the text is
 * cut off or leaves a gap.
 */
#include "Sections/Recruitment/View/PositionDetailCell.h"

#include <algorithm>
#include <initializer_list>

#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Sections/Recruitment/Foundation/AppInfo.h"
#include "Sections/Recruitment/Foundation/Functions.h"
#include "Sections/Recruitment/Foundation/HRResource.h"
#include "Sections/Recruitment/View/DottedLine.h"

namespace {

constexpr double kContentFontSize = 14;

std::shared_ptr<UIView> detailLine() {
    auto line = std::make_shared<UIView>();
    line->setBackgroundColor(HRResource::share()->grayLineColor);
    return line;
}

}  // namespace

PositionDetailCell::PositionDetailCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto theme = HRResource::share();
    setBackgroundColor(UIColor::clearColor());
    contentView()->setBackgroundColor(UIColor::clearColor());
    setSelectionStyle(UITableViewCellSelectionStyleNone);
    area_ = std::make_shared<UIView>();
    area_->setBackgroundColor(UIColor::whiteColor());
    contentView()->addSubview(area_);
    iconView = std::make_shared<UIImageView>();
    titleLab = std::make_shared<UILabel>();
    titleLab->setFont(UIFont::systemFontOfSize(16));
    titleLab->setTextColor(UIColor::blackColor());
    contentLab = std::make_shared<UILabel>();
    contentLab->setFont(UIFont::systemFontOfSize(kContentFontSize));
    contentLab->setTextColor(theme->grayTextColor);
    contentLab->setNumberOfLines(0);
    topLine_ = detailLine();
    bottomLine_ = detailLine();
    dottedLine_ = std::make_shared<DottedLine>();
    dottedLine_->dotColor = HRResource::red(220, 220, 220, 1);
    dottedLine_->dotWidth = 2;
    dottedLine_->intevalWidth = 2;
    for (const std::shared_ptr<UIView>& part : std::initializer_list<std::shared_ptr<UIView>>{
             iconView, titleLab, contentLab, topLine_, bottomLine_, dottedLine_}) {
        // The parts go into the white area rather than the content view, so their frames are
        // relative to the area.
        area_->addSubview(part);
    }
}

double PositionDetailCell::heightForContent(std::string_view content, double cellWidth) {
    // 66.5 is the 20 points the area leaves uncovered, the 36.5 above the text and the 10 below
    // it. A text 34 points high gives a row of 100.5, an area of 80.5 and a content label of
    // exactly 34.
    return Functions::sizeForText(content, cellWidth - 24, UIFont::systemFontOfSize(kContentFontSize)).height + 66.5;
}

void PositionDetailCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    const CGRect bounds = this->bounds();
    // Keeps the area's height from going negative while the cell is lower than 20 points.
    area_->setFrame(CGRectMake(0, 10, bounds.size.width, std::max(0.0, bounds.size.height - 20)));
    const double w = area_->bounds().size.width;
    const double h = area_->bounds().size.height;
    const double t = AppInfo::share()->borderWidth();
    topLine_->setFrame(CGRectMake(0, 0, w, t));
    bottomLine_->setFrame(CGRectMake(0, h - t, w, t));
    iconView->setFrame(CGRectMake(12, 9, 18, 18));
    titleLab->setFrame(CGRectMake(38, 8, 230, 19.5));
    dottedLine_->setFrame(CGRectMake(10, 30.5, w - 20, 1));
    contentLab->setFrame(CGRectMake(12, 36.5, w - 24, h - 36.5 - 10));
}
