#include "Sections/Shared/Friends/FindFriends/Cards/ZUNFriendSameGameArticleView.h"

#include "General/StyleSheets/Areas/ZUNFriendStyleSheet.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/Shared/Discovery/Model/ZUNNewsModel.h"
#include "Sections/Shared/Discovery/View/ZUNAlbumArticleView.h"
#include "Sections/Shared/Discovery/View/ZUNArticleViewBase.h"
#include "Sections/Shared/Discovery/View/ZUNTextArticleView.h"
#include "Sections/Shared/Friends/FindFriends/Cards/ZUNIntersectionGameView.h"
#include "Sections/Shared/Friends/FindFriends/Model/ZUNFriendCorrelationModel.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

bool articleBodyIsSmallScreen() {
    return UIScreen::mainScreen()->bounds().size.height <= 480;
}

}  // namespace

ZUNFriendSameGameArticleView::ZUNFriendSameGameArticleView(PassKey<ZUNFriendSameGameArticleView>,
                                                           const std::shared_ptr<ZUNFriendCorrelationModel>& model)
    : ZUNFriendCorerelationBodyHaveSameView(model) {
    intersectionGameView()->setComment("同对以下文章感兴趣");
    if (!articleBodyIsSmallScreen()) {
        const auto& css = *this->css();
        auto line = std::make_shared<UIView>();
        line->setBackgroundColor(css.colorOfSeperatorOnLightBackground());
        addSubview(line);
        ConstraintBuilder::make(line, [&](ConstraintMaker& make) {
            make.height().equalTo(1);
            make.leading().equalTo(this).offset(ZUNStyleSheet::scaledLength(76));
            make.trailing().equalTo(this).offset(-ZUNStyleSheet::scaledLength(76));
            make.bottom().equalTo(this).offset(-ZUNStyleSheet::scaledLength(34));
        });
    }
    setupArticleView();
}

std::shared_ptr<ZUNFriendSameGameArticleView> ZUNFriendSameGameArticleView::initWithInfo(
    const std::shared_ptr<ZUNFriendCorrelationModel>& model) {
    auto body = std::make_shared<ZUNFriendSameGameArticleView>(PassKey<ZUNFriendSameGameArticleView>(), model);
    body->listenToProfileChanges();
    return body;
}

void ZUNFriendSameGameArticleView::setupArticleView() {
    auto card = model();
    auto article = card ? card->article : nullptr;
    articleType_ = article ? article->type : std::nullopt;
    const auto* cls = articleType_ ? ZUNArticleViewBase::subclassForStyle(*articleType_) : nullptr;
    if (!cls || !article) return;
    const auto& css = *this->css();
    articleView_ = cls->make(css.defaultRect());
    articleView_->setSimplified(true);
    addSubview(articleView_);
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    CGFloat offset = css.articleViewToIntersectionView();
    if (std::dynamic_pointer_cast<ZUNAlbumArticleView>(articleView_))
        offset =
            PlatformDevice::compareSystemVersion("8.0") != NSOrderedAscending ? ZUNStyleSheet::scaledLength(-40) : 0;
    else if (std::dynamic_pointer_cast<ZUNTextArticleView>(articleView_))
        offset = ZUNStyleSheet::scaledLength(articleBodyIsSmallScreen() ? 26 : 40);
    const CGFloat height = ZUNArticleViewBase::estimatedHeightWithData(*article, W);
    ConstraintBuilder::make(articleView_, [&](ConstraintMaker& make) {
        make.centerX().equalTo(this);
        make.width().equalTo(W);
        make.height().equalTo(height);
        make.top().equalTo(ViewAttribute::bottom(intersectionGameView())).offset(offset);
    });
    const CGFloat s = (W - 2 * ZUNStyleSheet::scaledLength(108)) / (W - 2 * css.lengthOfGlobalLeftRightMargin());
    articleView_->setTransform(CGAffineTransformMakeScale(s, s));
    updateArticleInfo();
}

void ZUNFriendSameGameArticleView::updateArticleInfo() {
    auto card = model();
    if (articleView_ && card && card->article) articleView_->setData(card->article);
}

void ZUNFriendSameGameArticleView::updateInfo(const std::shared_ptr<ZUNFriendCorrelationModel>& model) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNFriendCorerelationBodyHaveSameView::updateInfo(model);
    setModel(model);
    const auto newType = model && model->article ? model->article->type : std::nullopt;
    if (articleView_ && newType == articleType_) {
        updateArticleInfo();
        return;
    }
    if (articleView_) articleView_->removeFromSuperview();
    articleView_ = nullptr;
    setupArticleView();
}
