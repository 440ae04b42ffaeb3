#include "Sections/Shared/Friends/FindFriends/Cards/ZUNFriendNoSameView.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "General/Media/UIImageView+ZUNDefaultPlaceholder.h"
#include "General/StyleSheets/Areas/ZUNFriendStyleSheet.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/NSStringDrawing.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/Shared/Friends/FindFriends/Cards/ZUNFriendRecommandCollectionViewCell.h"
#include "Sections/Shared/Friends/FindFriends/Model/ZUNFriendCorrelationModel.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

bool noSameIsSmallScreen() {
    return UIScreen::mainScreen()->bounds().size.height <= 480;
}

std::optional<std::string> noSameText(const Json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_string() || it->get<std::string>().empty()) return std::nullopt;
    return it->get<std::string>();
}

}  // namespace

ZUNFriendNoSameView::ZUNFriendNoSameView(PassKey<ZUNFriendNoSameView>,
                                         const std::shared_ptr<ZUNFriendCorrelationModel>& model)
    : ZUNFriendCorrelationBodyView(model) {
    maxGameIconCount_ = noSameIsSmallScreen() ? 3 : 8;
    const auto& css = *this->css();

    titleLabel_ = std::make_shared<UILabel>();
    titleLabel_->setTextColor(css.colorOfLessDarkText());
    titleLabel_->setTextAlignment(NSTextAlignmentCenter);
    titleLabel_->setFont(css.fontOfH4());
    addSubview(titleLabel_);
    const CGFloat widest = sizeWithAttributes("这是最多八个字符", {{NSFontAttributeName, css.fontOfH4()}}).width;
    ConstraintBuilder::make(titleLabel_, [&](ConstraintMaker& make) {
        make.centerX().equalTo(this);
        make.top().equalTo(this).offset(css.itPlaysTipsToTopView());
        make.width().lessThanOrEqualTo(widest);
    });

    seperatorLeftLineView_ = std::make_shared<UIView>();
    seperatorRightView_ = std::make_shared<UIView>();
    for (const auto& line : {seperatorLeftLineView_, seperatorRightView_}) {
        line->setBackgroundColor(css.colorOfLessDarkText());
        addSubview(line);
    }
    ConstraintBuilder::make(seperatorLeftLineView_, [&](ConstraintMaker& make) {
        make.height().equalTo(css.lengthOf1px());
        make.centerY().equalTo(titleLabel_);
        make.leading().equalTo(this).offset(css.seperatorLineViewMarginToSuperView());
        make.trailing().equalTo(ViewAttribute::leading(titleLabel_)).offset(-css.seperatorLineViewMarginToLabel());
    });
    ConstraintBuilder::make(seperatorRightView_, [&](ConstraintMaker& make) {
        make.height().equalTo(css.lengthOf1px());
        make.centerY().equalTo(titleLabel_);
        make.leading().equalTo(ViewAttribute::trailing(titleLabel_)).offset(css.seperatorLineViewMarginToLabel());
        make.trailing().equalTo(this).offset(-css.seperatorLineViewMarginToSuperView());
    });
    updateGenderTips();
}

std::shared_ptr<ZUNFriendNoSameView> ZUNFriendNoSameView::initWithInfo(
    const std::shared_ptr<ZUNFriendCorrelationModel>& model) {
    auto body = std::make_shared<ZUNFriendNoSameView>(PassKey<ZUNFriendNoSameView>(), model);
    body->setupCollectionView();
    return body;
}

void ZUNFriendNoSameView::setupCollectionView() {
    const auto& css = *this->css();
    auto layout = std::make_shared<UICollectionViewFlowLayout>();
    layout->setMinimumLineSpacing(ZUNStyleSheet::scaledLength(31));
    layout->setMinimumInteritemSpacing(0);
    collectionVeiw_ = UICollectionView::initWithFrame(CGRectZero, layout);
    collectionVeiw_->setBackgroundColor(UIColor::clearColor());
    collectionVeiw_->setDataSource(self<ZUNFriendNoSameView>());
    collectionVeiw_->setDelegate(self<ZUNFriendNoSameView>());
    collectionVeiw_->registerClass<ZUNFriendRecommandCollectionViewCell>(
        ZUNFriendRecommandCollectionViewCell::kReuseIdentifier);
    addSubview(collectionVeiw_);
    ConstraintBuilder::make(collectionVeiw_, [&](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::bottom(titleLabel_)).offset(css.gameIconsViewToLabel());
        make.leading().equalTo(this).offset(css.seperatorLineViewMarginToSuperView());
        make.trailing().equalTo(this).offset(-css.seperatorLineViewMarginToSuperView());
        make.bottom().equalTo(this);
    });
}

void ZUNFriendNoSameView::updateInfo(const std::shared_ptr<ZUNFriendCorrelationModel>& model) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNFriendCorrelationBodyView::updateInfo(model);
    setModel(model);
    updateGenderTips();
    if (collectionVeiw_) collectionVeiw_->reloadData();
}

void ZUNFriendNoSameView::updateGenderTips() {
    auto card = model();
    const std::string pronoun =
        card ? card->thirdPersonGenderString() : ZUNFriendCorrelationModel().thirdPersonGenderString();
    titleLabel_->setText(pronoun + "在玩");
}

Json ZUNFriendNoSameView::games() const {
    auto card = model();
    if (!card || !card->noCommon.is_object()) return Json();
    auto it = card->noCommon.find("games");
    if (it == card->noCommon.end() || !it->is_array() || it->empty()) return Json();
    return *it;
}

NSInteger ZUNFriendNoSameView::numberOfItemsInSection(UICollectionView&, NSInteger) {
    const Json list = games();
    if (!list.is_array()) return 0;
    return std::min<NSInteger>(static_cast<NSInteger>(list.size()), maxGameIconCount_);
}

std::shared_ptr<UICollectionViewCell> ZUNFriendNoSameView::cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                                  NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    auto cell = std::dynamic_pointer_cast<ZUNFriendRecommandCollectionViewCell>(
        collectionView.dequeueReusableCellWithReuseIdentifier(ZUNFriendRecommandCollectionViewCell::kReuseIdentifier,
                                                              indexPath));
    const Json list = games();
    const auto item = static_cast<std::size_t>(indexPath.item());
    if (cell && list.is_array() && item < list.size() && list[item].is_object() && !list[item].empty()) {
        const Json& game = list[item];
        if (auto name = noSameText(game, "name")) cell->titleLabel()->setText(*name);
        if (auto icon = noSameText(game, "icon"))
            zun_setImageWithDarkDefaultPlaceholderWithURL(cell->iconImageView(), NSURL::URLWithString(*icon),
                                                          ZUNDefaultPlaceholderSizeTiny);
    }
    return cell;
}

std::optional<UIEdgeInsets> ZUNFriendNoSameView::insetForSectionAtIndex(UICollectionView&, UICollectionViewLayout&,
                                                                        NSInteger) {
    return UIEdgeInsetsZero;
}

std::optional<CGSize> ZUNFriendNoSameView::sizeForItemAtIndexPath(UICollectionView&, UICollectionViewLayout&,
                                                                  NSIndexPath) {
    const Json list = games();
    if (!list.is_array()) return CGSizeZero;
    const auto& css = *this->css();
    const auto g = static_cast<NSInteger>(list.size());
    const CGSize item = css.gameIconItemSize();
    const bool small = noSameIsSmallScreen();
    if ((!small && g >= maxGameIconCount_ / 2) || (small && g >= maxGameIconCount_)) return item;
    const CGFloat inner = css.findFriendCardSize().width - 2 * css.seperatorLineViewMarginToSuperView();
    return CGSizeMake(inner / static_cast<CGFloat>(g), item.height);
}
