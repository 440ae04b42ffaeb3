#include "Sections/GameTools/Role/ZUNRoleDetailViewController.h"

#include <nlohmann/json.hpp>

#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Media/UIImageView+ZUNDefaultPlaceholder.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/GameTools/KDLW/Collections/Grid/ZUNKDLWHeroCollectionViewCell.h"
#include "Sections/GameTools/KDLW/Collections/Grid/ZUNRoleHeroItem.h"
#include "Sections/GameTools/KDLW/Heroes/Model/ZUNKDLWHeroModel.h"
#include "Sections/Shared/Homepages/Model/ZUNBaseRoleModel.h"
#include "Support/HTTP/HTTPRequestOperation.h"
#include "Support/Model/JSONAdapter.h"

namespace {

std::string entryText(const Json& params, const char* key) {
    if (!params.is_object()) return {};
    auto found = params.find(key);
    return found != params.end() && found->is_string() ? found->get<std::string>() : std::string();
}

std::optional<std::string> textOf(const Json& object, const char* key) {
    auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

}  // namespace

// ---- ZUNCharacterDetailHeaderView ----

ZUNCharacterDetailHeaderView::ZUNCharacterDetailHeaderView(CGRect frame) : UICollectionReusableView(frame) {
    setBackgroundColor(UIColor::blackColor()->colorWithAlphaComponent(0.8));
    iconImageView_ = std::make_shared<UIImageView>(CGRectZero);
    iconImageView_->setClipsToBounds(true);
    addSubview(iconImageView_);

    nameLabel_ = std::make_shared<UILabel>(CGRectZero);
    nameLabel_->setFont(UIFont::boldSystemFontOfSize(16));
    nameLabel_->setTextColor(UIColor::whiteColor());
    addSubview(nameLabel_);

    levelButton_ = UIButton::buttonWithType(UIButtonType::Custom);
    levelButton_->setBackgroundImage(UIImage::imageNamed("hero_level_bg"), UIControlStateNormal);
    levelButton_->setUserInteractionEnabled(false);
    levelButton_->setClipsToBounds(true);
    levelButton_->setBackgroundColor(UIColor::clearColor());
    levelButton_->setTitleEdgeInsets(UIEdgeInsetsMake(1, 0, 0, 0));
    levelButton_->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    levelButton_->titleLabel()->setFont(UIFont::systemFontOfSize(32.0 / 3));
    addSubview(levelButton_);

    serverLabel_ = std::make_shared<UILabel>(CGRectZero);
    serverLabel_->setFont(UIFont::systemFontOfSize(32.0 / 3));
    serverLabel_->setTextColor(UIColor::whiteColor()->colorWithAlphaComponent(0.5));
    addSubview(serverLabel_);
}

void ZUNCharacterDetailHeaderView::layoutSubviews() {
    UICollectionReusableView::layoutSubviews();
    // The icon fills the width as a square; name, badge and server sit on the
    // band below it.
    const CGRect bounds = this->bounds();
    const CGFloat side = bounds.size.width;
    iconImageView_->setFrame(CGRectMake(0, 0, side, std::min(side, bounds.size.height)));
    const CGFloat bandTop = std::min(side, bounds.size.height);
    const CGFloat band = std::max<CGFloat>(bounds.size.height - bandTop, 0);
    const CGFloat margin = 12;
    const CGSize name = nameLabel_->intrinsicContentSize();
    const CGFloat nameWidth = std::min<CGFloat>(name.width, std::max<CGFloat>(side - 3 * margin - 35, 0));
    nameLabel_->setFrame(CGRectMake(margin, bandTop + (band - name.height) / 2, nameWidth, name.height));
    levelButton_->setFrame(CGRectMake(margin + nameWidth + 6, bandTop + (band - 13) / 2, 35, 13));
    const CGSize server = serverLabel_->intrinsicContentSize();
    serverLabel_->setFrame(
        CGRectMake(side - margin - server.width, bandTop + (band - server.height) / 2, server.width, server.height));
}

void ZUNCharacterDetailHeaderView::setViewWithCharacterModel(const std::shared_ptr<ZUNBaseRoleModel>& character) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!character) return;
    zun_setImageWithLightDefaultPlaceholderWithURL(
        iconImageView_, character->icon ? NSURL::URLWithString(*character->icon) : std::nullopt,
        ZUNDefaultPlaceholderSizeLarge);
    nameLabel_->setText(character->name);
    serverLabel_->setText(character->server);
    levelButton_->setTitle(character->levelString, UIControlStateNormal);
    setNeedsLayout();
}

// ---- ZUNRoleDetailViewController ----

ZUNRoleDetailViewController::ZUNRoleDetailViewController(PassKey<ZUNRoleDetailViewController>) {}

ZUNRoleDetailViewController::~ZUNRoleDetailViewController() {
    if (operation_) operation_->cancel();
}

std::shared_ptr<ZUNRoleDetailViewController> ZUNRoleDetailViewController::initWithEntryParams(const Json& params) {
    auto page = std::make_shared<ZUNRoleDetailViewController>(PassKey<ZUNRoleDetailViewController>());
    page->gameCode = entryText(params, "game_code");
    page->roleID = entryText(params, "role_id");
    return page;
}

void ZUNRoleDetailViewController::registerScreen() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNScreenRegistry::registerEntryProtocolScreen<ZUNRoleDetailViewController>("ZUNRoleDetailViewController");
}

void ZUNRoleDetailViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewDidLoad();
    setTitle(std::string("角色详情"));
    setupView();
    std::weak_ptr<ZUNRoleDetailViewController> weak = self<ZUNRoleDetailViewController>();
    loadingView_->showAnimated(false, bindWeak(weak, &ZUNRoleDetailViewController::queryData));
}

void ZUNRoleDetailViewController::setupView() {
    ZUN_ASSERT_MAIN_THREAD();
    auto css = ZUNStyleSheet::currentStyleSheet();
    auto root = view();
    root->setBackgroundColor(css->colorOfBackground());
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    const CGFloat side = 128.0 / 9;
    const CGFloat item = (W - 256.0 / 9 - 24) / 3;
    layout_ = std::make_shared<UICollectionViewFlowLayout>();
    layout_->setHeaderReferenceSize(CGSizeMake(W, W + 30));
    layout_->setItemSize(CGSizeMake(item, item));
    layout_->setMinimumInteritemSpacing(11);
    layout_->setMinimumLineSpacing(12);
    layout_->setSectionInset(UIEdgeInsetsMake(16, side, side, side));

    auto grid = UICollectionView::initWithFrame(root->bounds(), layout_);
    grid->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    grid->setBackgroundColor(css->colorOfBackground());
    grid->registerClass<ZUNActiveHeroCollectionViewCell>(kCellIdentifier);
    grid->registerClass<ZUNCharacterDetailHeaderView>(UICollectionElementKindSectionHeader, kHeaderIdentifier);
    grid->setDataSource(self<ZUNRoleDetailViewController>());
    grid->setDelegate(self<ZUNRoleDetailViewController>());
    root->addSubview(grid);
    detailCollectionView_ = grid;

    loadingView_ = ZUNLoadingView::initWithFrame(
        root->bounds(), root, std::weak_ptr<ZUNLoadingViewDelegate>(self<ZUNRoleDetailViewController>()));
}

void ZUNRoleDetailViewController::queryData() {
    ZUN_ASSERT_MAIN_THREAD();
    if (operation_) operation_->cancel();
    std::weak_ptr<ZUNRoleDetailViewController> weak = self<ZUNRoleDetailViewController>();
    operation_ = ZUNHTTPInterfaceManager::manager()->gameRoleWithGameCode(
        gameCode, roleID,
        [weak](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            auto page = weak.lock();
            if (!page) return;
            page->operation_.reset();
            page->loadingView_->hideAnimated(true, nullptr);
            const Json answer = response ? response->responseObject() : Json();
            dispatch_after(dispatch_time(DISPATCH_TIME_NOW, static_cast<int64_t>(0.01 * NSEC_PER_SEC)),
                           dispatch_get_main_queue(),
                           bindWeak(weak, &ZUNRoleDetailViewController::parseResponseObject, answer));
        },
        [weak](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>&) {
            auto page = weak.lock();
            if (!page) return;
            page->operation_.reset();
            page->loadingView_->failed();
        });
}

void ZUNRoleDetailViewController::parseResponseObject(const Json& responseObject) {
    ZUN_ASSERT_MAIN_THREAD();
    heroArray_.clear();
    const Json object = responseObject.is_object() ? responseObject : Json::object();
    auto heroes = object.find("heroes");
    if (heroes != object.end() && heroes->is_array()) {
        for (const auto& element : *heroes) {
            if (!element.is_object()) continue;
            if (auto item = JSONAdapter::modelOfClass<ZUNRoleHeroItem>(element)) heroArray_.push_back(item);
        }
    }
    auto character = std::make_shared<ZUNBaseRoleModel>();
    character->identifier = roleID;
    character->name = textOf(object, "name");
    character->icon = textOf(object, "icon");
    auto level = object.find("level");
    character->level = level != object.end() ? JsonNumber::integerValue(*level) : 0;
    character->server = textOf(object, "server");
    // The badge shows the server's level text, as on the role's other pages.
    character->levelString = textOf(object, "level_str");
    character_ = std::move(character);
    if (auto grid = detailCollectionView()) grid->reloadData();
}

void ZUNRoleDetailViewController::viewWillDisappear(bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewWillDisappear(animated);
    if (operation_) {
        operation_->cancel();
        operation_.reset();
    }
}

void ZUNRoleDetailViewController::loadingViewDidTap(ZUNLoadingView&) {
    ZUN_ASSERT_MAIN_THREAD();
    loadingView_->showAnimated(false, nullptr);
    queryData();
}

void ZUNRoleDetailViewController::backToPreviousPage() {
    ZUN_ASSERT_MAIN_THREAD();
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

NSInteger ZUNRoleDetailViewController::numberOfItemsInSection(UICollectionView&, NSInteger) {
    return static_cast<NSInteger>(heroArray_.size());
}

std::shared_ptr<UICollectionViewCell> ZUNRoleDetailViewController::cellForItemAtIndexPath(
    UICollectionView& collectionView, NSIndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<ZUNActiveHeroCollectionViewCell>(
        collectionView.dequeueReusableCellWithReuseIdentifier(kCellIdentifier, indexPath));
    if (!cell || indexPath.item() < 0 || static_cast<std::size_t>(indexPath.item()) >= heroArray_.size()) return cell;
    const auto& item = heroArray_[static_cast<std::size_t>(indexPath.item())];
    cell->updateCellInfoForItem(item);
    if (item && item->identifier) {
        std::weak_ptr<ZUNActiveHeroCollectionViewCell> weakCell = cell;
        ZUNKDLWHeroModel::fetchHeroById(*item->identifier, [weakCell](std::shared_ptr<ZUNKDLWHeroModel> hero) {
            if (auto strong = weakCell.lock()) strong->setHeroModel(std::move(hero));
        });
    }
    return cell;
}

std::shared_ptr<UICollectionReusableView> ZUNRoleDetailViewController::viewForSupplementaryElementOfKind(
    UICollectionView& collectionView, const std::string& kind, NSIndexPath indexPath) {
    if (kind != UICollectionElementKindSectionHeader) return nullptr;
    auto header = std::dynamic_pointer_cast<ZUNCharacterDetailHeaderView>(
        collectionView.dequeueReusableSupplementaryViewOfKind(kind, kHeaderIdentifier, indexPath));
    if (!header) return header;
    header->setViewWithCharacterModel(character_);
    header->setBackgroundColor(ZUNStyleSheet::currentStyleSheet()->colorOfBackground());
    header->setNeedsLayout();
    return header;
}
