#include "Sections/Shared/Discovery/View/ZUNEncountedArticleView.h"

#include "General/Lists/FlowLayout/ZUNFlowLayoutContainerView.h"
#include "General/Media/UIImageView+ZUNDefaultPlaceholder.h"
#include "General/StyleSheets/Areas/ZUNDiscoveryStyleSheet.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Sections/Shared/Discovery/Model/ZUNNewsModelKinds.h"
#include "Sections/Shared/Discovery/View/ZUNArticleViewImageLoading.h"
#include "Sections/Shared/Discovery/View/ZUNArticleViewRoundPicture.h"
#include "Sections/Shared/Discovery/View/ZUNTagIndicateView.h"

ZUNEncountedArticleView::ZUNEncountedArticleView(PassKey key, CGRect frame) : ZUNArticleViewBase(key, frame) {}

void ZUNEncountedArticleView::createComponents() {
    ZUNArticleViewBase::createComponents();
    auto parts = ZUNArticleViewAddRoundPicture(
        *this, CGSizeMake(ZUNStyleSheet::scaledLength(120), ZUNStyleSheet::scaledLength(36)), "求交往");
    imageView_ = std::move(parts.imageView);
    tagIndicateView_ = std::move(parts.tagIndicateView);
    detailLabel_ = std::move(parts.detailLabel);
    detailContainerView()->removeFromSuperview();
}

void ZUNEncountedArticleView::setData(const std::shared_ptr<ZUNNewsModel>& data) {
    ZUNArticleViewBase::setData(data);
    if (!data) return;
    const auto encounter = std::dynamic_pointer_cast<ZUNEncountNewsModel>(data);
    zun_setImageWithURL(imageView_, ZUNArticleViewPictureURL(encounter ? encounter->avatar : std::nullopt),
                        UIImage::imageNamed("default_avatar"), nullptr);
    detailLabel_->setText(encounter ? encounter->detail : std::nullopt);
}

CGFloat ZUNEncountedArticleView::estimatedHeightWithData(const ZUNNewsModel&, CGFloat) {
    const auto& sheet = ZUNDiscoveryStyleSheet::currentStyleSheet();
    return 2 * sheet->lengthOfGlobalLeftRightMargin() + sheet->articleImageViewSize().height;
}
