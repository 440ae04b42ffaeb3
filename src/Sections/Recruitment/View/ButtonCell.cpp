/*
 * Provides two form rows, one filled by a button and one showing a thin line. Each creates its
 * subview once in the constructor, with colours from the shared theme, and computes frames in
 * layoutSubviews, so they follow the cell's size when it changes or is reused.
 */
#include "Sections/Recruitment/View/ButtonCell.h"

#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Sections/Recruitment/Foundation/AppInfo.h"
#include "Sections/Recruitment/Foundation/HRResource.h"

ButtonCell::ButtonCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto theme = HRResource::share();
    setSelectionStyle(UITableViewCellSelectionStyleNone);
    setBackgroundColor(UIColor::clearColor());
    btn_ = std::make_shared<UIButton>(UIButtonTypeCustom);
    btn_->setBackgroundColor(theme->artLabelColor());
    btn_->titleLabel()->setFont(theme->font);
    btn_->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    contentView()->addSubview(btn_);
}

void ButtonCell::layoutSubviews() {
    // The base class runs first because it positions the content view itself and would otherwise
    // overwrite the inset set below.
    UITableViewCell::layoutSubviews();
    const CGSize size = bounds().size;
    // A 320 × 44 cell gives a content view of (10, 2.5, 300, 39). The button takes its bounds
    // afterwards, so it becomes (0, 0, 300, 39).
    contentView()->setFrame(CGRectMake(10, 2.5, size.width - 20, size.height - 5));
    btn_->setFrame(contentView()->bounds());
}

SeparatorCell::SeparatorCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
    ZUN_ASSERT_MAIN_THREAD();
    line_ = std::make_shared<UIView>();
    line_->setBackgroundColor(HRResource::share()->grayLineColor);
    contentView()->addSubview(line_);
}

void SeparatorCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    const CGSize size = contentView()->bounds().size;
    const double indent = indentationWidth();
    const double hairline = AppInfo::share()->borderWidth();
    // Two indentation widths are left free on each side, hence four off the width. With an
    // indentation of 10, a hairline of 0.5 and a content view of 320 × 20, the line is (20, 19.5,
    // 280, 0.5).
    line_->setFrame(CGRectMake(2 * indent, size.height - hairline, size.width - 4 * indent, hairline));
}
