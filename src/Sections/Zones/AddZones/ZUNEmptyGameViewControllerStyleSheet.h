#pragma once
#include <memory>

#include "Platform/CoreGraphics/CGGeometry.h"

class UIColor;
class UIImage;

// The look of the add-zones page, made afresh each time the page is asked for
// it: dark over the single-game zone page, light over the my-games page. The
// two lengths are W × n / 720 (W the screen width), unrounded.
struct ZUNEmptyGameViewControllerStyleSheet {
    std::shared_ptr<UIColor> bottomBackgroundColor;    // the table
    std::shared_ptr<UIColor> backgroundColor;          // header and rows
    std::shared_ptr<UIColor> selectedBackgroundColor;  // a pressed row
    std::shared_ptr<UIColor> separatorColor;           // row separators, header and footer lines
    std::shared_ptr<UIColor> textColor;                // header texts, game name
    std::shared_ptr<UIColor> lightTextColor;           // game description
    std::shared_ptr<UIImage> headerViewImage;
    std::shared_ptr<UIColor> buttonDisableColor;      // confirm button background while disabled
    std::shared_ptr<UIColor> buttonDisableTextColor;  // confirm button title while disabled
    std::shared_ptr<UIColor> unselectedCircleBackgroundColor;
    std::shared_ptr<UIColor> unselectedCircleBorderColor;
    CGFloat headerViewHeight = 0;
    CGFloat headerViewTopSpace = 0;

    // From the base style sheet: dark; the header 198 n high with its picture
    // 80 n from the top (167 n and 58 n on an iPhone 4 or 4S).
    static ZUNEmptyGameViewControllerStyleSheet darkStyleSheet();
    // From the homepage style sheet: light; the header 172 n, the picture 44 n.
    static ZUNEmptyGameViewControllerStyleSheet lightStyleSheet();
};
