#include "Sections/Shared/Discovery/View/ZUNDiscoverySectionTitleDecoratorView.h"

#include "General/StyleSheets/Areas/ZUNDiscoveryStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIBezierPath.h"

ZUNDiscoverySectionTitleDecoratorView::ZUNDiscoverySectionTitleDecoratorView(CGRect frame) : UIControl(frame) {
    createComponents();
}

ZUNDiscoverySectionTitleDecoratorView::~ZUNDiscoverySectionTitleDecoratorView() = default;

void ZUNDiscoverySectionTitleDecoratorView::createComponents() {
    foregroundColor_ = UIColor::grayColor();
    // Only the ribbon is drawn; the header's background shows around it.
    setBackgroundColor(UIColor::clearColor());
    setOpaque(false);
}

void ZUNDiscoverySectionTitleDecoratorView::setForegroundColor(std::shared_ptr<UIColor> color) {
    ZUN_ASSERT_MAIN_THREAD();
    foregroundColor_ = std::move(color);
    setNeedsDisplay();
}

void ZUNDiscoverySectionTitleDecoratorView::drawRect(CGRect) {
    if (!foregroundColor_) return;
    const auto& sheet = ZUNDiscoveryStyleSheet::currentStyleSheet();
    const CGSize background = sheet->sectionTitleViewBackgroundEdgeSize();
    const CGSize foreground = sheet->sectionTitleViewForegroundEdgeSize();
    const CGFloat W = bounds().size.width;
    const CGFloat H = bounds().size.height;
    const CGFloat bgW = background.width, bgH = background.height, fgW = foreground.width;

    auto back = UIBezierPath::bezierPath();
    back->moveToPoint(CGPointMake(bgW, 0));
    back->addLineToPoint(CGPointMake(W - bgW, 0));
    back->addLineToPoint(CGPointMake(W, bgH));
    back->addLineToPoint(CGPointMake(0, bgH));
    back->closePath();
    foregroundColor_->setFill();
    back->fill();
    sheet->sectionTitleViewBackgroundMaskColor()->setFill();
    back->fill();

    auto front = UIBezierPath::bezierPath();
    front->moveToPoint(CGPointMake(bgW, 0));
    front->addLineToPoint(CGPointMake(W - bgW, 0));
    front->addLineToPoint(CGPointMake(W - bgW - fgW, H));
    front->addLineToPoint(CGPointMake(bgW + fgW, H));
    front->closePath();
    foregroundColor_->setFill();
    front->fill();
}
