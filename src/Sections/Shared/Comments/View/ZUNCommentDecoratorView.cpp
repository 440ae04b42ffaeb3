#include "Sections/Shared/Comments/View/ZUNCommentDecoratorView.h"

#include <numbers>

#include "General/StyleSheets/Areas/ZUNCommentListStyleSheet.h"
#include "Platform/CoreGraphics/CGContext.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIBezierPath.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Sections/Shared/Comments/Model/ZUNCommentModel.h"
#include "Sections/Shared/Comments/Upload/ZUNCommentModelUploader.h"

ZUNCommentDecoratorView::ZUNCommentDecoratorView() : ZUNCommentDecoratorView(CGRectZero) {}

ZUNCommentDecoratorView::ZUNCommentDecoratorView(CGRect frame) : UIView(frame) {}

CGRect ZUNCommentDecoratorView::avatarRect() {
    const auto& style = ZUNCommentListStyleSheet::currentStyleSheet();
    return CGRectMake(style->commentHeaderLeftMargin(), style->commentHeaderImageViewTopMargin(),
                      style->userHeaderImageViewSize(), style->userHeaderImageViewSize());
}

bool ZUNCommentDecoratorView::ownerShowsParentBubble(const ZUNCommentDecoratorOwner& owner) {
    if (auto comment = owner.commentModel()) return comment->parent && comment->parent->hasContent();
    if (auto uploader = owner.commentModelUploader()) return uploader->parent && uploader->parent->hasContent();
    return false;
}

std::shared_ptr<UIBezierPath> ZUNCommentDecoratorView::parentBubblePath(CGSize size) {
    const auto& style = ZUNCommentListStyleSheet::currentStyleSheet();
    const CGFloat W = size.width, H = size.height;
    const CGFloat r = style->parentCommentCornerRadius();
    const CGFloat o = style->parentCommentIndicatorOffset();
    const CGFloat w = style->parentCommentIndicatorWidth();
    const CGFloat h = style->parentCommentIndicatorHeight();
    constexpr CGFloat pi = std::numbers::pi;
    auto path = UIBezierPath::bezierPath();
    path->moveToPoint(CGPointMake(o, 0));
    path->addLineToPoint(CGPointMake(o + w / 2, -h));
    path->addLineToPoint(CGPointMake(o + w, 0));
    path->addLineToPoint(CGPointMake(W - r, 0));
    path->addArcWithCenter(CGPointMake(W - r, r), r, -pi / 2, 0, true);
    path->addLineToPoint(CGPointMake(W, H - r));
    path->addArcWithCenter(CGPointMake(W - r, H - r), r, 0, pi / 2, true);
    path->addLineToPoint(CGPointMake(r, H));
    path->addArcWithCenter(CGPointMake(r, H - r), r, pi / 2, pi, true);
    path->addLineToPoint(CGPointMake(0, r));
    path->addArcWithCenter(CGPointMake(r, r), r, pi, 3 * pi / 2, true);
    path->addLineToPoint(CGPointMake(o, 0));
    path->closePath();
    return path;
}

void ZUNCommentDecoratorView::drawRect(CGRect rect) {
    ZUN_ASSERT_MAIN_THREAD();
    UIView::drawRect(rect);
    auto context = UIGraphicsGetCurrentContext();
    auto owner = ownerCell_.lock();
    if (!context || !owner) return;
    const auto& style = ZUNCommentListStyleSheet::currentStyleSheet();
    const CGFloat onePixel = style->lengthOf1px();

    CGContextSetShouldAntialias(context, true);
    const CGRect avatar = avatarRect();
    const CGFloat x = CGRectGetMidX(avatar);
    CGContextSaveGState(context);
    CGContextTranslateCTM(context, onePixel / 2, 0);
    CGContextBeginPath(context);
    if (!owner->isFirst()) {
        CGContextMoveToPoint(context, x, 0);
        CGContextAddLineToPoint(context, x, CGRectGetMinY(avatar));
    }
    if (!owner->isLast()) {
        CGContextMoveToPoint(context, x, CGRectGetMaxY(avatar));
        CGContextAddLineToPoint(context, x, bounds().size.height);
    }
    if (!CGContextIsPathEmpty(context)) {
        CGContextSetLineWidth(context, onePixel);
        CGContextSetStrokeColorWithColor(context, style->colorOfSeperatorOnLightBackground()->CGColor());
        CGContextStrokePath(context);
    }
    CGContextRestoreGState(context);

    if (!ownerShowsParentBubble(*owner)) return;
    auto container = owner->parentCommentContainerView();
    if (!container) return;
    const CGRect area = container->convertRect(container->bounds(), self<ZUNCommentDecoratorView>());
    auto path = parentBubblePath(area.size);

    CGContextSaveGState(context);
    CGContextSetShouldAntialias(context, true);
    CGContextTranslateCTM(context, CGRectGetMinX(area) + onePixel / 2, CGRectGetMinY(area) + onePixel / 2);
    CGContextSetLineJoin(context, kCGLineJoinRound);
    CGContextSetLineWidth(context, onePixel);
    CGContextSetFillColorWithColor(context, style->parentCommentFillColor()->CGColor());
    CGContextBeginPath(context);
    CGContextAddPath(context, path->CGPath());
    CGContextFillPath(context);
    if (parentAreaCoverColor_) {
        CGContextSetFillColorWithColor(context, parentAreaCoverColor_->CGColor());
        CGContextBeginPath(context);
        CGContextAddPath(context, path->CGPath());
        CGContextFillPath(context);
    }
    CGContextSetStrokeColorWithColor(context, style->parentCommentBorderColor()->CGColor());
    CGContextBeginPath(context);
    CGContextAddPath(context, path->CGPath());
    CGContextStrokePath(context);
    CGContextRestoreGState(context);
}
