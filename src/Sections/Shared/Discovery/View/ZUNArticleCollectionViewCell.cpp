#include "Sections/Shared/Discovery/View/ZUNArticleCollectionViewCell.h"

#include "General/StyleSheets/Areas/ZUNDiscoveryStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Sections/Shared/Discovery/View/ZUNArticleTableViewCell.h"
#include "Sections/Shared/Discovery/View/ZUNArticleViewBase.h"

ZUNArticleCollectionViewCell::ZUNArticleCollectionViewCell(CGRect frame) : UICollectionViewCell(frame) {
    auto pressed = std::make_shared<UIView>();
    pressed->setBackgroundColor(ZUNDiscoveryStyleSheet::currentStyleSheet()->colorOfHighlightedMaskOnLightBackground());
    setSelectedBackgroundView(pressed);
}

ZUNArticleCollectionViewCell::~ZUNArticleCollectionViewCell() = default;

std::string ZUNArticleCollectionViewCell::reuseIdentifierForStyle(const std::string& style) {
    return "ZUNArticleCollectionViewCell" + style;
}

void ZUNArticleCollectionViewCell::registerAllAvaliableArticleTypesToCollectionView(UICollectionView& collectionView) {
    ZUN_ASSERT_MAIN_THREAD();
    collectionView.registerClass<ZUNArticleCollectionViewCell>(kDummyIdentifier);
    for (const auto& style : ZUNArticleViewBase::supportedTypes()) {
        collectionView.registerClass<ZUNArticleCollectionViewCell>(reuseIdentifierForStyle(style));
    }
}

std::shared_ptr<ZUNArticleCollectionViewCell> ZUNArticleCollectionViewCell::dequeueReusableCellForIndexPath(
    NSIndexPath indexPath, UICollectionView& collectionView, const std::optional<std::string>& type) {
    ZUN_ASSERT_MAIN_THREAD();
    if (type && ZUNArticleViewBase::subclassForStyle(*type)) {
        auto cell = std::dynamic_pointer_cast<ZUNArticleCollectionViewCell>(
            collectionView.dequeueReusableCellWithReuseIdentifier(reuseIdentifierForStyle(*type), indexPath));
        if (cell) cell->setStyle(*type);
        return cell;
    }
    return std::dynamic_pointer_cast<ZUNArticleCollectionViewCell>(
        collectionView.dequeueReusableCellWithReuseIdentifier(kDummyIdentifier, indexPath));
}

void ZUNArticleCollectionViewCell::setStyle(const std::string& style) {
    ZUN_ASSERT_MAIN_THREAD();
    if (style_ == style) return;
    style_ = style;
    if (articleView_) articleView_->removeFromSuperview();
    articleView_ = ZUNArticleCellAddArticleView(contentView(), style);
    setBackgroundColor(UIColor::clearColor());
}

void ZUNArticleCollectionViewCell::setDarkContent(bool dark) {
    darkContent_ = dark;
    const auto& sheet = ZUNDiscoveryStyleSheet::currentStyleSheet();
    selectedBackgroundView()->setBackgroundColor(dark ? sheet->colorOfHighlightedMaskOnDarkBackground()
                                                      : sheet->colorOfHighlightedMaskOnLightBackground());
}
