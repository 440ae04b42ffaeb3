#include "Sections/Shared/Discovery/View/ZUNPKArticleView.h"

#include "General/Lists/FlowLayout/ZUNFlowLayoutContainerView.h"
#include "General/StyleSheets/Areas/ZUNDiscoveryStyleSheet.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Sections/Shared/Discovery/Model/ZUNNewsModelKinds.h"
#include "Sections/Shared/Discovery/View/ZUNArticleViewBaseLabelView.h"
#include "Sections/Shared/Discovery/View/ZUNArticleViewImageLoading.h"

ZUNPKArticleView::ZUNPKArticleView(PassKey key, CGRect frame) : ZUNArticleViewBase(key, frame) {}

void ZUNPKArticleView::createComponents() {
    ZUNArticleViewBase::createComponents();
    pkLabelView_ = insertTagBeforeLabelImage("PK");
    detailContainerView()->setSubviewHidden(pkLabelView_, false);
    imageView_ = addCornerPictureBesideTitle();
    imageView_->setImage(UIImage::imageNamed("ic_pk"));
}

void ZUNPKArticleView::updateUI() {
    ZUNArticleViewBase::updateUI();
    applyLookToTag(*pkLabelView_);
}

void ZUNPKArticleView::setData(const std::shared_ptr<ZUNNewsModel>& data) {
    ZUNArticleViewBase::setData(data);
    if (!data) return;
    const auto graphic = std::dynamic_pointer_cast<ZUNTextGraphicNewsModel>(data);
    ZUNArticleViewLoadImage(imageView_, graphic ? graphic->thumbURL : std::nullopt, uiType());
}

CGFloat ZUNPKArticleView::estimatedHeightWithData(const ZUNNewsModel&, CGFloat) {
    const auto& sheet = ZUNDiscoveryStyleSheet::currentStyleSheet();
    return 2 * sheet->lengthOfGlobalLeftRightMargin() + sheet->articleImageViewSize().height;
}

ZUNExamArticleView::ZUNExamArticleView(PassKey key, CGRect frame) : ZUNPKArticleView(key, frame) {}

void ZUNExamArticleView::createComponents() {
    ZUNPKArticleView::createComponents();
    pkLabelView()->setText("问答");
}
