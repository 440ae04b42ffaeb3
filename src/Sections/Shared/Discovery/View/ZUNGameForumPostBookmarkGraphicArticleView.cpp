#include "Sections/Shared/Discovery/View/ZUNGameForumPostBookmarkGraphicArticleView.h"

#include "General/StyleSheets/Areas/ZUNGameForumStyleSheet.h"
#include "Platform/CoreText/NSParagraphStyle.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Sections/Shared/Discovery/Model/ZUNNewsModelKinds.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNGameForumPostBookmarkGraphicArticleView::ZUNGameForumPostBookmarkGraphicArticleView(PassKey key, CGRect frame)
    : ZUNGraphicArticleView(key, frame) {}

void ZUNGameForumPostBookmarkGraphicArticleView::createComponents() {
    ZUNGraphicArticleView::createComponents();
    setSuppressVisitedState(true);
    descLabel_ = appendDescLabelToDetailRow();

    const auto& forum = ZUNGameForumStyleSheet::currentStyleSheet();
    const CGSize S = forum->postCellImageSize();
    const CGSize M = forum->postImageCountLabelMinimumSize();
    const CGFloat r = forum->postImageCountLabelCornerRadius();
    const auto& picture = imageView();
    picture->setClipsToBounds(true);

    imageCountLabelContainerView_ = std::make_shared<UIView>();
    imageCountLabelContainerView_->layer()->setCornerRadius(r);
    imageCountLabelContainerView_->setBackgroundColor(forum->postImageCountLabelBackgroundColor());
    imageCountLabelContainerView_->setClipsToBounds(true);
    imageCountLabelContainerView_->setHidden(true);
    picture->addSubview(imageCountLabelContainerView_);
    ConstraintBuilder::make(imageCountLabelContainerView_, [&picture, S, M, r](ConstraintMaker& make) {
        make.leading().equalTo(picture).offset(S.width - M.width + r);
        make.top().equalTo(picture).offset(S.height - M.height + r);
        make.size().equalTo(M);
    });

    imageCountLabel_ = std::make_shared<UILabel>(CGRectZero);
    imageCountLabel_->setTextAlignment(NSTextAlignmentCenter);
    imageCountLabel_->setTextColor(forum->colorOfLighterText());
    imageCountLabel_->setFont(forum->fontOfH6());
    imageCountLabelContainerView_->addSubview(imageCountLabel_);
    auto box = imageCountLabelContainerView_;
    ConstraintBuilder::make(imageCountLabel_, [&box, M, r](ConstraintMaker& make) {
        make.leading().top().equalTo(box);
        make.size().equalTo(CGSizeMake(M.width - r, M.height - r));
    });
}

void ZUNGameForumPostBookmarkGraphicArticleView::setData(const std::shared_ptr<ZUNNewsModel>& data) {
    ZUNGraphicArticleView::setData(data);
    if (!data) return;
    const auto post = std::dynamic_pointer_cast<ZUNGameForumPostTextGraphicNewsModel>(data);
    descLabel_->setText(post ? post->forumTitle : std::nullopt);
    const size_t count = post ? post->imageURLs.size() : 0;
    imageCountLabelContainerView_->setHidden(count < 2);
    if (count >= 1) imageCountLabel_->setText("共" + std::to_string(count) + "张");
}
