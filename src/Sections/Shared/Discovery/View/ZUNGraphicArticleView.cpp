#include "Sections/Shared/Discovery/View/ZUNGraphicArticleView.h"

#include "General/StyleSheets/Areas/ZUNDiscoveryStyleSheet.h"
#include "Platform/UIKit/UIImageView.h"
#include "Sections/Shared/Discovery/Model/ZUNNewsModelKinds.h"
#include "Sections/Shared/Discovery/View/ZUNArticleViewImageLoading.h"

ZUNGraphicArticleView::ZUNGraphicArticleView(PassKey key, CGRect frame) : ZUNArticleViewBase(key, frame) {}

void ZUNGraphicArticleView::createComponents() {
    ZUNArticleViewBase::createComponents();
    imageView_ = addCornerPictureBesideTitle();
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
