#include "Sections/Shared/Discovery/View/ZUNRecommendExpertHelpArticleView.h"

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

ZUNRecommendExpertHelpArticleView::ZUNRecommendExpertHelpArticleView(PassKey key, CGRect frame)
    : ZUNArticleViewBase(key, frame) {}

void ZUNRecommendExpertHelpArticleView::createComponents() {
    ZUNArticleViewBase::createComponents();
    auto parts = ZUNArticleViewAddRoundPicture(
        *this, CGSizeMake(ZUNStyleSheet::scaledLength(168), ZUNStyleSheet::scaledLength(36)), "大神帮帮忙");
    imageView_ = std::move(parts.imageView);
    tagIndicateView_ = std::move(parts.tagIndicateView);
    detailLabel_ = std::move(parts.detailLabel);
    layoutDetailRowBelow(detailLabel_);
    detailContainerView()->setSubviewHidden(publishDateLabel(), true);
}

void ZUNRecommendExpertHelpArticleView::setData(const std::shared_ptr<ZUNNewsModel>& data) {
    ZUNArticleViewBase::setData(data);
    if (!data) return;
    std::optional<std::string> banner;
    std::optional<std::string> detail;
    if (const auto recommended = std::dynamic_pointer_cast<ZUNRecommandExpertHelpNewModel>(data)) {
        banner = recommended->banner;
        detail = recommended->detail;
    } else if (const auto tab = std::dynamic_pointer_cast<ZUNTabExpertHelpNewModel>(data)) {
        banner = tab->banner;
        detail = tab->detail;
    }
    zun_setImageWithURL(imageView_, ZUNArticleViewPictureURL(banner), UIImage::imageNamed("default_avatar"), nullptr);
    detailLabel_->setText(detail);
}

CGFloat ZUNRecommendExpertHelpArticleView::estimatedHeightWithData(const ZUNNewsModel&, CGFloat) {
    const auto& sheet = ZUNDiscoveryStyleSheet::currentStyleSheet();
    return 2 * sheet->lengthOfGlobalLeftRightMargin() + sheet->articleImageViewSize().height;
}
