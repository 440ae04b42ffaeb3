#include "Sections/Discovery/View/ZUNGraphicArticleView.h"

#include "General/StyleSheets/Areas/ZUNDiscoveryStyleSheet.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/Discovery/Model/ZUNNewsModelKinds.h"
#include "Sections/Discovery/View/ZUNArticleViewImageLoading.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNGraphicArticleView::ZUNGraphicArticleView(PassKey key, CGRect frame) : ZUNArticleViewBase(key, frame) {}

void ZUNGraphicArticleView::createComponents() {
    ZUNArticleViewBase::createComponents();
    const auto& sheet = ZUNDiscoveryStyleSheet::currentStyleSheet();
    const CGFloat M = sheet->lengthOfGlobalLeftRightMargin();
    const CGFloat H = sheet->itemHorizontalInnerMargin();
    const CGSize imageSize = sheet->articleImageViewSize();
    const CGFloat S = UIScreen::mainScreen()->bounds().size.width;

    imageView_ = std::make_shared<UIImageView>(nullptr);
    addSubview(imageView_);
    ConstraintBuilder::make(imageView_, [this, M, imageSize](ConstraintMaker& make) {
        make.top().equalTo(this).offset(M);
        make.trailing().equalTo(this).offset(-M);
        make.size().equalTo(imageSize);
    });
    titleLabel()->setPreferredMaxLayoutWidth(S - 2 * M - imageSize.width - H);
    ConstraintBuilder::make(titleLabel(), [this, M, H](ConstraintMaker& make) {
        make.leading().top().equalTo(this).offset(M);
        make.trailing().equalTo(ViewAttribute::leading(imageView_)).offset(-H);
    });
    layoutDetailRowBelow(titleLabel());
}

void ZUNGraphicArticleView::setData(const std::shared_ptr<ZUNNewsModel>& data) {
    ZUNArticleViewBase::setData(data);
    if (!data) return;
    const auto graphic = std::dynamic_pointer_cast<ZUNTextGraphicNewsModel>(data);
    ZUNArticleViewLoadImage(imageView_, graphic ? graphic->thumbURL : std::nullopt, uiType());
}

CGFloat ZUNGraphicArticleView::estimatedHeightWithData(const ZUNNewsModel&, CGFloat) {
    const auto& sheet = ZUNDiscoveryStyleSheet::currentStyleSheet();
    return 2 * sheet->lengthOfGlobalLeftRightMargin() + sheet->articleImageViewSize().height;
}
