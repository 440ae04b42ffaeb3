/*
 * Builds and lays out two cells for a position, with shared helpers for labels, marks and
 * hairlines. PositionListCell leaves its texts to the caller and stacks them at fixed offsets from
 * the top. PositionListCell2 can fill itself: showPosition writes texts, hidden states and image,
 * then requests a layout, and layoutSubviews reads those values back to decide where texts start
 * and how much room the title gets. Code that changes them directly has to see that a layout
 * follows.
 */
#include "Sections/Recruitment/View/PositionListCell.h"

#include <algorithm>

#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Sections/Recruitment/Foundation/AppInfo.h"
#include "Sections/Recruitment/Foundation/Functions.h"
#include "Sections/Recruitment/Foundation/HRResource.h"
#include "Sections/Recruitment/Model/PositionObj.h"
#include "Sections/Recruitment/View/DottedLine.h"

namespace {

std::shared_ptr<UILabel> positionLabel(double size, const std::shared_ptr<UIColor>& color) {
    auto made = std::make_shared<UILabel>();
    made->setBackgroundColor(UIColor::clearColor());
    made->setFont(UIFont::systemFontOfSize(size));
    made->setTextColor(color);
    return made;
}

std::shared_ptr<UILabel> appliedMark() {
    const auto colour = HRResource::red(237, 102, 73, 1);
    auto mark = positionLabel(12, colour);
    // Replaces the size 12 font that positionLabel has just set.
    mark->setFont(HRResource::share()->smallFont);
    mark->setText("已投递");
    mark->setTextAlignment(NSTextAlignmentCenter);
    mark->layer()->setBorderColor(colour->CGColor());
    mark->layer()->setBorderWidth(AppInfo::share()->borderWidth());
    mark->layer()->setCornerRadius(8);
    mark->setClipsToBounds(true);
    return mark;
}

std::shared_ptr<UILabel> artMark(double fontSize) {
    auto mark = positionLabel(fontSize, UIColor::whiteColor());
    mark->setBackgroundColor(HRResource::share()->artLabelColor());
    mark->setText("美");
    mark->setTextAlignment(NSTextAlignmentCenter);
    return mark;
}

std::shared_ptr<UIView> positionLine() {
    auto view = std::make_shared<UIView>();
    view->setBackgroundColor(HRResource::share()->grayLineColor);
    return view;
}

}  // namespace

PositionListCell::PositionListCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto theme = HRResource::share();
    setBackgroundColor(UIColor::clearColor());
    contentView()->setBackgroundColor(UIColor::clearColor());
    setSelectionStyle(UITableViewCellSelectionStyleNone);
    area_ = std::make_shared<UIView>();
    area_->setBackgroundColor(UIColor::whiteColor());
    contentView()->addSubview(area_);
    titleLab = positionLabel(16, HRResource::red(53, 53, 53, 1));
    typeLab = positionLabel(14, theme->grayTextColor);
    deptLab = positionLabel(14, theme->grayTextColor);
    citiesLab = positionLabel(14, theme->grayTextColor);
    timeLab = positionLabel(12, HRResource::red(153, 153, 153, 1));
    artLab = artMark(14);
    appliedLab = appliedMark();
    appliedLab->setHidden(true);
    dottedLine_ = std::make_shared<DottedLine>();
    dottedLine_->dotColor = HRResource::red(220, 220, 220, 1);
    topLine_ = positionLine();
    bottomLine_ = positionLine();
    for (const auto& view : std::initializer_list<std::shared_ptr<UIView>>{
             titleLab, artLab, typeLab, deptLab, citiesLab, dottedLine_, timeLab, appliedLab, topLine_, bottomLine_}) {
        area_->addSubview(view);
    }
}

void PositionListCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    const CGSize size = bounds().size;
    area_->setFrame(CGRectMake(0, 0, size.width, size.height - 10));
    const double w = size.width;
    const double f = size.height - 10;
    const double t = AppInfo::share()->borderWidth();
    titleLab->setFrame(CGRectMake(15, 8, w - 65, 20));
    artLab->setFrame(CGRectMake(w - 35, 8, 20, 20));
    typeLab->setFrame(CGRectMake(15, 35, w - 30, 20));
    deptLab->setFrame(CGRectOffset(typeLab->frame(), 0, 20));
    citiesLab->setFrame(CGRectOffset(deptLab->frame(), 0, 20));
    // The cities end at y 95, so the line lands at about 101.7 and the time label spans about
    // 109.3 to 129.3. None of this depends on the cell's height: a row needs about 140 points to
    // hold it all above the bottom line.
    const double lineY = CGRectGetMaxY(citiesLab->frame()) + 20.0 / 3;
    dottedLine_->setFrame(CGRectMake(15, lineY, citiesLab->frame().size.width, 1));
    timeLab->setFrame(CGRectMake(15, lineY + 23.0 / 3, 160, 20));
    // The frame is set only while the mark is shown, so unhiding it later needs another layout
    // pass. It ends 15 points from the right edge, level with the time.
    if (!appliedLab->isHidden()) {
        const CGRect time = timeLab->frame();
        appliedLab->setFrame(CGRectMake(w - 60 - 15, time.origin.y, 60, time.size.height));
    }
    topLine_->setFrame(CGRectMake(0, 0, w, t));
    bottomLine_->setFrame(CGRectMake(0, f - t, w, t));
}

void PositionListCell2::showPosition(const PositionObj& position) {
    titleLab->setText(position.name);
    std::string cities;
    if (position.citys) {
        for (const auto& city : *position.citys) {
            if (!city) continue;
            // The bar is added only once something has been collected: names A and B give "A|B",
            // and a null entry or a leading empty name adds no stray bar.
            cities += cities.empty() ? city->name : "|" + city->name;
        }
    }
    // Both spaces are written even when a part is empty, so a position without cities ends its
    // info line with a space.
    infoLab->setText(position.typeName + " " + position.deptNames + " " + cities);
    timeLab->setText(Functions::dateStringFromLongLongTime(position.onlineDate, "yyyy-MM-dd"));
    appliedLab->setHidden(!position.delivered);
    artLab->setHidden(!position.isArt());
    // An empty name clears the image, so a reused cell does not keep the previous row's picture.
    imageView()->setImage(position.ico.empty() ? nullptr : UIImage::imageNamed(position.ico));
    setNeedsLayout();
}

PositionListCell2::PositionListCell2(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
    ZUN_ASSERT_MAIN_THREAD();
    setBackgroundColor(UIColor::whiteColor());
    contentView()->setBackgroundColor(UIColor::whiteColor());
    setSelectionStyle(UITableViewCellSelectionStyleNone);
    titleLab = positionLabel(18, HRResource::red(53, 53, 53, 1));
    infoLab = positionLabel(14, HRResource::red(174, 174, 174, 1));
    timeLab = positionLabel(12, HRResource::red(153, 153, 153, 1));
    artLab = artMark(10);
    artLab->layer()->setCornerRadius(3);
    artLab->setClipsToBounds(true);
    artLab->setHidden(true);
    appliedLab = appliedMark();
    slideIndicator = std::make_shared<UIImageView>(UIImage::imageNamed("todo_list_slide_flag"));
    slideIndicator->setHidden(true);
    bottomLine_ = positionLine();
    for (const auto& view : std::initializer_list<std::shared_ptr<UIView>>{titleLab, artLab, infoLab, timeLab,
                                                                           appliedLab, slideIndicator, bottomLine_}) {
        contentView()->addSubview(view);
    }
}

void PositionListCell2::layoutSubviews() {
    // The base class has to run first: it places the standard image view, whose right edge is read
    // below.
    UITableViewCell::layoutSubviews();
    const CGSize size = contentView()->bounds().size;
    const double a = size.width;
    const double b = size.height;
    const double t = AppInfo::share()->borderWidth();
    const auto image = imageView();
    double x = 10;
    if (image->image()) x = CGRectGetMaxX(image->frame()) + 15;
    const double textWidth = a - x - 10;
    // The 18 points are the art mark's width of 15 plus the gap of 3 before it.
    double titleRoom = artLab->isHidden() ? textWidth : textWidth - 18;
    const auto indicator = slideIndicator->image();
    // A visible indicator without an image has no size to use, so it takes no room from the title.
    if (!slideIndicator->isHidden() && indicator) {
        const CGSize is = indicator->size();
        slideIndicator->setFrame(CGRectMake(a - is.width, (b - is.height) / 2, is.width, is.height));
        titleRoom -= is.width;
    }
    // The label is only as wide as its text, so the art mark can follow it closely. At a width of
    // 320, with the art mark but no image or indicator, the room is 300 − 18 = 282: a title
    // measuring 400 is held to 282 and the mark runs from x 295 to 310, 10 points from the edge.
    const double measured = Functions::sizeForText(titleLab->text().value_or(""), titleRoom, titleLab->font()).width;
    const double titleWidth = std::min(titleRoom, measured);
    titleLab->setFrame(CGRectMake(x, 8, titleWidth, 25));
    artLab->setFrame(CGRectMake(x + titleWidth + 3, 8 + (25 - 15) / 2.0, 15, 15));
    infoLab->setFrame(CGRectMake(x, 36, textWidth, 25));
    timeLab->setFrame(CGRectMake(x, 64, 120, 15));
    if (!appliedLab->isHidden()) appliedLab->setFrame(CGRectMake(x, 85, 60, 18));
    bottomLine_->setFrame(CGRectMake(x, b - t, a - x, t));
}

// Tied to the layout above: the time ends at y 79, leaving 14 points in a row of 93, and the
// applied mark ends at 103, leaving 13 in a row of 116. Moving either label means changing these
// heights.
double PositionListCell2::heightForPosition(const PositionObj& position) {
    return position.delivered ? kDeliveredHeight : kHeight;
}
