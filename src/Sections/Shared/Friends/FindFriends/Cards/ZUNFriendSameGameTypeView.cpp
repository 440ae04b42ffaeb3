#include "Sections/Shared/Friends/FindFriends/Cards/ZUNFriendSameGameTypeView.h"

#include <algorithm>

#include "General/Additions/UIColor+QelEnhanced.h"
#include "General/StyleSheets/Areas/ZUNFriendStyleSheet.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/Shared/Friends/FindFriends/Cards/ZUNIntersectionGameView.h"
#include "Sections/Shared/Friends/FindFriends/Model/ZUNFriendCorrelationModel.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNFriendSameGameTypeView::ZUNFriendSameGameTypeView(PassKey<ZUNFriendSameGameTypeView>,
                                                     const std::shared_ptr<ZUNFriendCorrelationModel>& model)
    : ZUNFriendCorerelationBodyHaveSameView(model) {
    maxRecordCount_ = UIScreen::mainScreen()->bounds().size.height <= 480 ? 2 : 3;
    updateRecordCount();
    setIntersectionGameViewComment();
    const auto& css = *this->css();
    const std::shared_ptr<UIColor> colours[] = {css.rightBackgroundGradientStartColor(),
                                                css.leftBackgroundGradientEndColor(), colorWithHexString("CFA3C4")};
    std::shared_ptr<UIView> above = intersectionGameView();
    for (NSInteger line = 0; line < maxRecordCount_; ++line) {
        auto label = std::make_shared<UILabel>();
        label->setTextAlignment(NSTextAlignmentCenter);
        label->setFont(css.fontOfH4());
        label->setHidden(true);
        label->setTextColor(colours[line]);
        addSubview(label);
        const CGFloat gap = line == 0 ? css.labelIconToIntersectionView() : css.betweenLabelIcon();
        ConstraintBuilder::make(label, [&](ConstraintMaker& make) {
            make.centerX().equalTo(this);
            make.top().equalTo(ViewAttribute::bottom(above)).offset(gap);
        });
        gameTypeLabels_.push_back(label);
        above = label;
    }
    for (const auto& label : gameTypeLabels_) {
        auto icon = std::make_shared<UIImageView>(UIImage::imageNamed("ic_label"));
        icon->setHidden(true);
        addSubview(icon);
        ConstraintBuilder::make(icon, [&](ConstraintMaker& make) {
            make.size().equalTo(css.labelIconSize());
            make.centerY().equalTo(label);
            make.trailing().equalTo(ViewAttribute::leading(label)).offset(-css.labelIconToLabel());
        });
        iconImageViews_.push_back(icon);
    }
    updateTypeTypes();
}

std::shared_ptr<ZUNFriendSameGameTypeView> ZUNFriendSameGameTypeView::initWithInfo(
    const std::shared_ptr<ZUNFriendCorrelationModel>& model) {
    auto body = std::make_shared<ZUNFriendSameGameTypeView>(PassKey<ZUNFriendSameGameTypeView>(), model);
    body->listenToProfileChanges();
    return body;
}

void ZUNFriendSameGameTypeView::updateRecordCount() {
    auto card = model();
    const auto genres = card ? static_cast<NSInteger>(card->gameGenres.size()) : 0;
    recordCount_ = std::min(genres, maxRecordCount_);
}

void ZUNFriendSameGameTypeView::setIntersectionGameViewComment() {
    intersectionGameView()->setComment("同喜欢以下游戏类型");
}

void ZUNFriendSameGameTypeView::updateTypeTypes() {
    for (std::size_t i = 0; i < gameTypeLabels_.size(); ++i) {
        gameTypeLabels_[i]->setHidden(true);
        iconImageViews_[i]->setHidden(true);
    }
    auto card = model();
    for (NSInteger line = 0; card && line < recordCount_; ++line) {
        iconImageViews_[line]->setHidden(false);
        gameTypeLabels_[line]->setHidden(false);
        gameTypeLabels_[line]->setText(card->gameGenres[line]);
    }
}

void ZUNFriendSameGameTypeView::updateInfo(const std::shared_ptr<ZUNFriendCorrelationModel>& model) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNFriendCorerelationBodyHaveSameView::updateInfo(model);
    setModel(model);
    updateRecordCount();
    setIntersectionGameViewComment();
    updateTypeTypes();
}
