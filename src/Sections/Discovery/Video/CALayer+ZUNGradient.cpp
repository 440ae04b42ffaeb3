#include "Sections/Discovery/Video/CALayer+ZUNGradient.h"

#include "Platform/QuartzCore/CAGradientLayer.h"
#include "Platform/UIKit/UIView.h"

std::shared_ptr<CAGradientLayer> shadowAsInverse(bool inverse, const std::shared_ptr<UIView>& view) {
    auto layer = std::make_shared<CAGradientLayer>();
    const CGSize size = view ? view->bounds().size : CGSizeZero;
    layer->setFrame(CGRectMake(0, 0, size.width, size.height));
    const CGColor dark(0, 0, 0, 0.6);
    const CGColor clear(0, 0, 0, 0);
    layer->setColors(inverse ? std::vector<CGColor>{dark, clear} : std::vector<CGColor>{clear, dark});
    return layer;
}
