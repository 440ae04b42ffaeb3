#include "Sections/Shared/Discovery/View/ZUNTextArticleView.h"

#include <cmath>

#include "General/Lists/FlowLayout/ZUNFlowLayoutContainerView.h"
#include "General/StyleSheets/Areas/ZUNDiscoveryStyleSheet.h"
#include "Platform/CoreText/NSStringDrawing.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/UIKit/UILabel.h"
#include "Sections/Shared/Discovery/Model/ZUNNewsModelKinds.h"
#include "Sections/Shared/Discovery/View/ZUNArticleViewBaseLabelView.h"

ZUNTextArticleView::ZUNTextArticleView(PassKey key, CGRect frame) : ZUNArticleViewBase(key, frame) {}

void ZUNTextArticleView::createComponents() {
    ZUNArticleViewBase::createComponents();
    voteLabelView_ = insertTagBeforeLabelImage("投票");
    titleLabel()->setNumberOfLines(0);
    layoutTitleAcrossView();
    layoutDetailRowBelow(titleLabel());
}

void ZUNTextArticleView::setData(const std::shared_ptr<ZUNNewsModel>& data) {
    ZUNArticleViewBase::setData(data);
    if (!data) return;
    detailContainerView()->setSubviewHidden(voteLabelView_,
                                            std::dynamic_pointer_cast<ZUNVoteNewsModel>(data) == nullptr);
}

void ZUNTextArticleView::updateUI() {
    ZUNArticleViewBase::updateUI();
    applyLookToTag(*voteLabelView_);
}

CGFloat ZUNTextArticleView::estimatedHeightWithData(const ZUNNewsModel& data, CGFloat width) {
    const auto& sheet = ZUNDiscoveryStyleSheet::currentStyleSheet();
    const CGFloat M = sheet->lengthOfGlobalLeftRightMargin();
    const CGFloat V = sheet->itemVerticalInnerMargin();
    const CGFloat titleHeight = titleHeightWithData(data, width - 2 * M);
    return std::round(M + M + 16 + V + titleHeight) + 1;
}
