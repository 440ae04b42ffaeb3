#include "Sections/Discovery/Video/ZUNVideoDetailInfoView.h"

#include "General/Controls/ZUNCycleLikeButton.h"
#include "General/Controls/ZUNViewCountView.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Support/Layout/ConstraintBuilder.h"

std::shared_ptr<ZUNVideoDetailInfoView> ZUNVideoDetailInfoView::initWithFrame(CGRect frame) {
    auto view = std::make_shared<ZUNVideoDetailInfoView>(PassKey<ZUNVideoDetailInfoView>(), frame);
    view->createComponents();
    return view;
}

ZUNVideoDetailInfoView::ZUNVideoDetailInfoView(PassKey<ZUNVideoDetailInfoView>, CGRect frame) : UIView(frame) {}

void ZUNVideoDetailInfoView::createComponents() {
    const auto& css = ZUNStyleSheet::currentStyleSheet();
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    const CGFloat margin = W * 32 / 720;
    const CGFloat rowGap = ZUNStyleSheet::scaledLength(16);

    titleLabel_ = std::make_shared<UILabel>();
    titleLabel_->setFont(css->fontOfBoldH3());
    titleLabel_->setNumberOfLines(0);
    titleLabel_->setTextColor(css->colorOfDarkerText());
    titleLabel_->setPreferredMaxLayoutWidth(W - 2 * margin);
    addSubview(titleLabel_);
    ConstraintBuilder::make(titleLabel_, [this, margin, W](ConstraintMaker& make) {
        make.leading().equalTo(this).offset(margin);
        make.trailing().equalTo(this).offset(-margin);
        make.top().equalTo(this).offset(W * 36 / 720);
    });

    sourceLabel_ = std::make_shared<UILabel>();
    sourceLabel_->setFont(css->fontOfH4());
    sourceLabel_->setTextColor(css->colorOfDarkText());
    addSubview(sourceLabel_);
    ConstraintBuilder::make(sourceLabel_, [this, margin, rowGap, W](ConstraintMaker& make) {
        make.leading().equalTo(this).offset(margin);
        make.top().equalTo(ViewAttribute::bottom(titleLabel_)).offset(rowGap);
        make.height().equalTo(W * 25 / 720);
        make.width().equalTo(W - W * 64 / 720);
    });

    viewCountView_ = std::make_shared<ZUNViewCountView>();
    viewCountView_->setStyle(1);
    addSubview(viewCountView_);
    ConstraintBuilder::make(viewCountView_, [this, rowGap](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::bottom(titleLabel_)).offset(rowGap);
        make.trailing().equalTo(this).offset(-ZUNStyleSheet::scaledLength(24));
    });

    likeButton_ = ZUNCycleLikeButton::initWithCount(0, false);
    likeButton_->setSideLength(60);
    addSubview(likeButton_);
    ConstraintBuilder::make(likeButton_, [this, W](ConstraintMaker& make) {
        make.size().equalTo(CGSizeMake(60, 60));
        make.centerX().equalTo(this);
        make.bottom().equalTo(this).offset(-W * 56 / 720);
    });
}
