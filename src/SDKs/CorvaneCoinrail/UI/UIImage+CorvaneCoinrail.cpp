#include "SDKs/CorvaneCoinrail/UI/UIImage+CorvaneCoinrail.h"

#include "Platform/CoreText/UIColor.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UIImage.h"

std::shared_ptr<UIImage> CorvaneCoinrail_imageWithColor(const std::shared_ptr<UIColor>& color) {
    if (!color) return nullptr;
    const CGRect rect = CGRectMake(0, 0, 1, 1);
    UIGraphicsBeginImageContext(rect.size);
    color->setFill();
    UIRectFill(rect);
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return image;
}
