#include "Sections/Shared/Discovery/View/ZUNArticleViewRoundPicture.h"

#include "General/StyleSheets/Areas/ZUNDiscoveryStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/Shared/Discovery/View/ZUNArticleViewBase.h"
#include "Sections/Shared/Discovery/View/ZUNTagIndicateView.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNArticleViewRoundPicture ZUNArticleViewAddRoundPicture(ZUNArticleViewBase& view, CGSize tagSize,
                                                         const std::string& tagName) {
    const auto& sheet = ZUNDiscoveryStyleSheet::currentStyleSheet();
    const CGFloat M = sheet->lengthOfGlobalLeftRightMargin();
    const CGFloat H = sheet->itemHorizontalInnerMargin();
    const CGFloat S = UIScreen::mainScreen()->bounds().size.width;
    const CGFloat side = ZUNStyleSheet::scaledLength(160);
    ZUNArticleViewRoundPicture parts;

    parts.imageView = std::make_shared<UIImageView>(nullptr);
    parts.imageView->layer()->setMasksToBounds(true);
    parts.imageView->layer()->setCornerRadius(side / 2);
    parts.imageView->layer()->setBorderColor(sheet->colorOfLessLightText()->CGColor());
    parts.imageView->layer()->setBorderWidth(ZUNStyleSheet::scaledLength(4));
    view.addSubview(parts.imageView);
    ConstraintBuilder::make(parts.imageView, [&view, M, side](ConstraintMaker& make) {
        make.top().equalTo(&view).offset(M);
        make.trailing().equalTo(&view).offset(-M);
        make.size().equalTo(CGSizeMake(side, side));
    });

    parts.tagIndicateView = std::make_shared<ZUNTagIndicateView>();
    parts.tagIndicateView->setTagName(tagName);
    view.addSubview(parts.tagIndicateView);
    const CGFloat below = sheet->lengthOfVerticalSpacing4();
    ConstraintBuilder::make(parts.tagIndicateView, [&parts, tagSize, below](ConstraintMaker& make) {
        make.centerX().equalTo(parts.imageView);
        make.bottom().equalTo(ViewAttribute::bottom(parts.imageView)).offset(below);
        make.size().equalTo(tagSize);
    });

    const auto& title = view.titleLabel();
    title->setPreferredMaxLayoutWidth(S - 2 * M - sheet->articleImageViewSize().width - H);
    ConstraintBuilder::make(title, [&view, &parts, M, H](ConstraintMaker& make) {
        make.leading().top().equalTo(&view).offset(M);
        make.trailing().equalTo(ViewAttribute::leading(parts.imageView)).offset(-H);
    });

    parts.detailLabel = std::make_shared<UILabel>(CGRectZero);
    parts.detailLabel->setFont(sheet->fontOfH4());
    parts.detailLabel->setTextColor(sheet->colorOfLessDarkText());
    parts.detailLabel->setNumberOfLines(2);
    view.addSubview(parts.detailLabel);
    const CGFloat gap = sheet->lengthOfVerticalSpacing3();
    ConstraintBuilder::make(parts.detailLabel, [&title, &parts, gap, below](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::bottom(title)).offset(gap);
        make.leading().equalTo(ViewAttribute::leading(title));
        make.trailing().equalTo(ViewAttribute::leading(parts.imageView)).offset(-below);
    });
    return parts;
}
