#include "Sections/Shared/Discovery/View/ZUNTopicArticleView.h"

#include <cmath>

#include "General/Lists/FlowLayout/ZUNFlowLayoutContainerView.h"
#include "General/StyleSheets/Areas/ZUNDiscoveryStyleSheet.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Sections/Shared/Discovery/Model/ZUNNewsModelKinds.h"
#include "Sections/Shared/Discovery/View/ZUNArticleViewBaseLabelView.h"
#include "Sections/Shared/Discovery/View/ZUNArticleViewImageLoading.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {
CGFloat topicBannerHeight() {
    return ZUNStyleSheet::scaledLength(154);
}
}  // namespace

ZUNTopicArticleView::ZUNTopicArticleView(PassKey key, CGRect frame) : ZUNArticleViewBase(key, frame) {}

void ZUNTopicArticleView::createComponents() {
    ZUNArticleViewBase::createComponents();
    const CGFloat V = ZUNDiscoveryStyleSheet::currentStyleSheet()->itemVerticalInnerMargin();
    topicLabelView_ = insertTagBeforeLabelImage("话题");
    imageView_ = std::make_shared<UIImageView>(nullptr);
    addSubview(imageView_);
    layoutTitleAcrossView();
    ConstraintBuilder::make(imageView_, [this, V](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::leading(titleLabel()));
        make.trailing().equalTo(ViewAttribute::trailing(titleLabel()));
        make.top().equalTo(ViewAttribute::bottom(titleLabel())).offset(V);
        make.height().equalTo(topicBannerHeight());
    });
    layoutDetailRowBelow(imageView_);
}

void ZUNTopicArticleView::setData(const std::shared_ptr<ZUNNewsModel>& data) {
    ZUNArticleViewBase::setData(data);
    if (!data) return;
    const auto topic = std::dynamic_pointer_cast<ZUNTextBannerNewsModel>(data);
    detailContainerView()->setSubviewHidden(topicLabelView_, !(topic && topic->isTopic));
    ZUNArticleViewLoadImage(imageView_, topic ? topic->bannerURL : std::nullopt, uiType());
}

void ZUNTopicArticleView::updateUI() {
    ZUNArticleViewBase::updateUI();
    applyLookToTag(*topicLabelView_);
}

CGFloat ZUNTopicArticleView::estimatedHeightWithData(const ZUNNewsModel&, CGFloat) {
    const auto& sheet = ZUNDiscoveryStyleSheet::currentStyleSheet();
    const CGFloat M = sheet->lengthOfGlobalLeftRightMargin();
    const CGFloat V = sheet->itemVerticalInnerMargin();
    return std::round(2 * M + 3 * sheet->fontOfBoldH3()->pointSize() + sheet->fontOfH4()->pointSize() + 2 * V +
                      topicBannerHeight());
}
