#include "Sections/Recruitment/View/DatePickerView.h"

#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UILabel.h"

DatePickerView::DatePickerView() : DatePickerView(CGRectZero) {
    ZUN_ASSERT_MAIN_THREAD();
}

DatePickerView::DatePickerView(CGRect frame) : UIView(frame) {
    ZUN_ASSERT_MAIN_THREAD();
    setBackgroundColor(UIColor::whiteColor());
    titleLab = std::make_shared<UILabel>();
    titleLab->setBackgroundColor(UIColor::clearColor());
    titleLab->setTextColor(UIColor::blackColor());
    titleLab->setTextAlignment(NSTextAlignmentCenter);
    addSubview(titleLab);
    lines[0] = std::make_shared<UIView>();
    lines[0]->setBackgroundColor(UIColor::grayColor());
    addSubview(lines[0]);
}
