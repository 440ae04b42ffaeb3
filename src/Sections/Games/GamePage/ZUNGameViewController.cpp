#include "Sections/Games/GamePage/ZUNGameViewController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "General/Additions/UIColor+QelEnhanced.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Controls/ZUNDirectionButton.h"
#include "General/Controls/ZUNExpandableLabel.h"
#include "General/Controls/ZUNLikeButton.h"
#include "General/Media/ZUNWebImageModel.h"
#include "General/Navigation/UIViewController+ZUNNavigationBarStyle.h"
#include "General/Navigation/UIViewController+ZUNScrollBehaviors.h"
#include "General/RootTabBar/ZUNUITabbarController.h"
#include "General/Router/ZUNEntryHandler.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/StyleSheets/Areas/ZUNGameListStyleSheet.h"
#include "General/Web/Share/ZUNShare.h"
#include "General/Web/WebPage/ZUNWebPageServices.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/NSParagraphStyle.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UICollectionViewCell.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UITabBarController.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/Games/GamePage/ZUNGameBottomBar.h"
#include "Sections/Games/GamePage/ZUNGameDetailHorizontalCollectionViewCell.h"
#include "Sections/Games/GamePage/ZUNGameDetailVerticalCollectionViewCell.h"
#include "Sections/Games/GamePage/ZUNGameHeaderView.h"
#include "Sections/Games/Manager/ZUNGameManager.h"
#include "Sections/Shared/Discovery/ViewController/ZUNArticleCellManager.h"
#include "Sections/Shared/Games/Model/ZUNBaseGameModel.h"
#include "Sections/Shared/Media/Model/ZUNVideoItem.h"
#include "Sections/Shared/Media/Player/ZUNMPViewController.h"
#include "Sections/Shared/Media/Player/ZUNMediaEntryControl.h"
#include "Sections/Shared/Media/Player/ZUNPlayerWrap.h"
#include "Sections/Shared/Media/ViewController/ZUNWebImageModelPhotoBrowserViewController.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

constexpr const char* kZoomTransitionIndexKey = "ZUNPhotoBrowserViewControllerZoomTransitionIndexKey";

// The picture index of a zoom transition's context: a number's integer part,
// kept within an item index's range (0 for anything else).
long gameZoomTransitionIndex(const Json& index) {
    if (!index.is_number()) return 0;
    return static_cast<long>(std::clamp<std::int64_t>(JsonNumber::integerValue(index),
                                                      std::numeric_limits<std::int32_t>::min(),
                                                      std::numeric_limits<std::int32_t>::max()));
}

ZUNGameListStyleSheet* sheet() {
    return ZUNGameListStyleSheet::currentStyleSheet();
}

CGFloat screenWidth() {
    return UIScreen::mainScreen()->bounds().size.width;
}

}  // namespace

// MARK: Creation

ZUNGameViewController::ZUNGameViewController(PassKey<ZUNGameViewController>)
    : manager_(std::make_shared<ZUNGameManager>()) {}

ZUNGameViewController::~ZUNGameViewController() = default;

std::shared_ptr<ZUNGameViewController> ZUNGameViewController::initWithGameId(const std::optional<std::string>& gameId) {
    ZUN_ASSERT_MAIN_THREAD();
    auto page = std::make_shared<ZUNGameViewController>(PassKey<ZUNGameViewController>());
    page->setGameId(gameId);
    return page;
}

std::shared_ptr<ZUNGameViewController> ZUNGameViewController::initWithEntryParams(const Json& params) {
    ZUN_ASSERT_MAIN_THREAD();
    std::optional<std::string> code;
    if (params.is_object()) {
        const auto found = params.find("game_code");
        if (found != params.end() && found->is_string()) code = found->get<std::string>();
    }
    auto page = std::make_shared<ZUNGameViewController>(PassKey<ZUNGameViewController>());
    page->entryParams = params;
    page->setGameId(code);
    return page;
}

void ZUNGameViewController::registerScreen() {
    ZUNScreenRegistry::registerScreen(
        "ZUNGameViewController", [](const Json& params) -> std::shared_ptr<UIViewController> {
            if (params.is_object() && params.contains("gameId")) {
                const Json& id = params["gameId"];
                return initWithGameId(id.is_string() ? std::optional<std::string>(id.get<std::string>())
                                                     : std::nullopt);
            }
            return initWithEntryParams(params);
        });
}

void ZUNGameViewController::setGameId(const std::optional<std::string>& gameId) {
    ZUN_ASSERT_MAIN_THREAD();
    manager_->setGameId(gameId);
    fetchGame();
}

const std::string& ZUNGameViewController::gameId() const {
    return manager_->gameId();
}

const std::shared_ptr<ZUNGameInfo>& ZUNGameViewController::gameInfo() const {
    return manager_->gameInfo();
}

bool ZUNGameViewController::tempLikeStatus() const {
    return manager_->likeStateBeforeGame();
}

const std::vector<std::string>& ZUNGameViewController::screenShotsArray() const {
    return manager_->mediaItems();
}

float ZUNGameViewController::screenShotWidthHeightRatio() const {
    return manager_->screenshotWidthHeightRatio();
}

// MARK: Loading

void ZUNGameViewController::fetchGame() {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<ZUNGameViewController> weakSelf = self<ZUNGameViewController>();
    manager_->gameLoaded = [weakSelf](const std::shared_ptr<ZUNGameInfo>&) {
        auto page = weakSelf.lock();
        if (!page) return;
        page->showGameInfo();
        page->showLikeState();
    };
    manager_->loadFailed = [weakSelf] {
        auto page = weakSelf.lock();
        if (page && page->loadingView_) page->loadingView_->failed();
    };
    manager_->likeStateChanged = bindWeak(weakSelf, &ZUNGameViewController::showLikeState);
    // Before the view loads there is no placeholder, so no game request: the
    // view's loading starts one.
    if (loadingView_) {
        std::weak_ptr<ZUNGameManager> weakManager = manager_;
        loadingView_->showAnimated(true, bindWeak(weakManager, &ZUNGameManager::loadGame));
    }
    (void)manager_->loadLikeState();
}

void ZUNGameViewController::showLikeState() {
    if (header_ && gameInfo()) header_->likeButton()->setLiked(gameInfo()->isLiked);
}

void ZUNGameViewController::setGameInfo(std::shared_ptr<ZUNGameInfo> info) {
    ZUN_ASSERT_MAIN_THREAD();
    manager_->setGameInfo(std::move(info));
    showGameInfo();
}

void ZUNGameViewController::showGameInfo() {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<ZUNGameViewController> weakSelf = self<ZUNGameViewController>();
    if (essenceTableView_) {
        cellManager_ = ZUNArticleCellManager::initWithTableView(
            essenceTableView_, gameInfo() ? gameInfo()->essence : Json(nullptr), self<UIViewController>(), [weakSelf] {
                auto page = weakSelf.lock();
                if (!page || !page->essenceTableView_) return;
                page->essenceTableView_->reloadData();
                page->updateEssenceTableLayout();
            });
        cellManager_->shouldUpdateArticleBlock = [weakSelf](std::size_t row) {
            auto page = weakSelf.lock();
            if (!page || !page->essenceTableView_) return;
            page->essenceTableView_->reloadRowsAtIndexPaths(
                {NSIndexPath::indexPathForRow(static_cast<NSInteger>(row), 0)}, UITableViewRowAnimationAutomatic);
        };
    }
    setupUI();
}

void ZUNGameViewController::setupUI() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!gameInfo()) return;
    const auto& game = gameInfo()->baseModel;
    if (shareButton_ && gameInfo()->shareData) shareButton_->setHidden(false);
    if (activityCollectionView_ && !gameInfo()->activities().empty()) activityCollectionView_->reloadData();
    if (essenceTableView_ && gameInfo()->essence.is_array() && !gameInfo()->essence.empty())
        essenceTableView_->reloadData();
    updateEssenceTableLayout();
    if (isViewLoaded()) {
        contentView_->setClipsToBounds(true);
        header_->showGameInfo(*gameInfo());
        updateEntranceCollectionViewLayout();
        introLabelView_->setAttributedText(
            std::make_shared<NSAttributedString>(introductionText(), infoTextAttributes()));
        updateButton();
        setTitle(game ? game->name : std::nullopt);
    }
    if (!contentView_) return;
    strip_->reload();
    loadingView_->hideAnimated(false, nullptr);
    updateSizeLabelConstraints();
}

void ZUNGameViewController::loadingViewDidTap(ZUNLoadingView& view) {
    if (&view != loadingView_.get()) return;
    if (!gameId().empty()) fetchGame();
}

// MARK: View life

void ZUNGameViewController::viewDidLoad() {
    ZUNUIViewController::viewDidLoad();
    ZUNShare::initShare();
    setAutomaticallyAdjustsScrollViewInsets(false);
    setEdgesForExtendedLayout(UIRectEdgeTop);
    setExtendedLayoutIncludesOpaqueBars(true);

    shareButton_ = std::make_shared<UIButton>(CGRectZero);
    auto normal = UIImage::imageNamed("btn_share_normal");
    shareButton_->setImage(normal, UIControlStateNormal);
    shareButton_->setImage(UIImage::imageNamed("btn_share_pressed"), UIControlStateHighlighted);
    if (normal) shareButton_->setFrame(CGRectMake(0, 0, normal->size().width, normal->size().height));
    shareButton_->setHidden(true);
    std::weak_ptr<ZUNGameViewController> weakSelf = self<ZUNGameViewController>();
    shareButton_->addTarget(self<NSObject>(), bindWeak(weakSelf, &ZUNGameViewController::touchShareBarButtonItem),
                            UIControlEventTouchUpInside, "share");
    if (auto item = properNavigationItem(*this))
        item->setRightBarButtonItem(UIBarButtonItem::initWithCustomView(shareButton_));
    if (!title() || title()->empty()) setTitle(std::string(kDefaultTitle));

    essenceIndexPathSet_.clear();
    createComponents();
    if (gameModel_) {
        setGameId(gameModel_->identifier);
    } else if (!gameId().empty()) {
        fetchGame();
    }
    header_->likeButton()->setIdentifier(gameId());
}

void ZUNGameViewController::viewWillAppear(bool animated) {
    ZUNUIViewController::viewWillAppear(animated);
    if (essenceTableView_) {
        if (auto selected = essenceTableView_->indexPathForSelectedRow())
            essenceTableView_->deselectRowAtIndexPath(*selected, true);
    }
    if (activityCollectionView_) {
        const auto selected = activityCollectionView_->indexPathsForSelectedItems();
        if (!selected.empty()) activityCollectionView_->deselectItemAtIndexPath(selected.front(), true);
    }
}

void ZUNGameViewController::viewDidLayoutSubviews() {
    ZUNUIViewController::viewDidLayoutSubviews();
    if (topView_) topView_->layoutIfNeeded();
}

bool ZUNGameViewController::prefersStatusBarHidden() const {
    return isFullscreen_;
}

std::uint8_t ZUNGameViewController::preferredNavigationBarStyle() const {
    return ZUNNavigationBarStyleCustom;
}

void ZUNGameViewController::applyCustomNavigationBarStyle() {
    if (!contentView_) return;
    const auto& css = sheet();
    zun_setHideNavigationBarBehaviorWithScrollView(
        *this, contentView_, css->headerImageTopMargin() + css->headerImageViewSize() + css->nameLabelTopMargin() - 35,
        0, colorWithHex(0x272C2F));
}

// MARK: Components

void ZUNGameViewController::createComponents() {
    auto page = self<ZUNGameViewController>();
    contentView_ = std::make_shared<UIScrollView>(CGRectZero);
    view()->addSubview(contentView_);
    bottomBar_ = ZUNGameBottomBar::init();
    bottomButtonView_ = bottomBar_;
    view()->addSubview(bottomButtonView_);

    header_ = ZUNGameHeaderView::initWithAnimationContainer(contentView_);
    topView_ = header_;
    contentView_->addSubview(topView_);
    std::weak_ptr<ZUNGameViewController> weakSelf = page;
    header_->likeButton()->addTarget(
        page,
        [weakSelf](const std::shared_ptr<UIControl>& sender) {
            auto self = weakSelf.lock();
            if (self) self->likeButtonAction(std::dynamic_pointer_cast<ZUNLikeButton>(sender));
        },
        UIControlEventTouchUpInside, "like");

    activityView_ = std::make_shared<UIView>(CGRectZero);
    contentView_->addSubview(activityView_);
    activityLayout_ = std::make_shared<UICollectionViewFlowLayout>();
    activityCollectionView_ = std::make_shared<UICollectionView>(CGRectZero, activityLayout_);
    activityCollectionView_->setBackgroundColor(UIColor::clearColor());
    activityCollectionView_->setTag(kActivityCollectionViewTag);
    activityCollectionView_->registerClass<ZUNGameDetailHorizontalCollectionViewCell>(
        ZUNGameDetailHorizontalCollectionViewCell::kIdentifier);
    activityCollectionView_->registerClass<ZUNGameDetailVerticalCollectionViewCell>(
        ZUNGameDetailVerticalCollectionViewCell::kIdentifier);
    activityCollectionView_->setDataSource(std::static_pointer_cast<UICollectionViewDataSource>(page));
    activityCollectionView_->setDelegate(std::static_pointer_cast<UICollectionViewDelegateFlowLayout>(page));
    activityView_->addSubview(activityCollectionView_);

    screenShotsContainerView_ = std::make_shared<UIView>(CGRectZero);
    contentView_->addSubview(screenShotsContainerView_);
    strip_ = ZUNGameScreenshotStrip::initInContainer(manager_, screenShotsContainerView_);
    strip_->itemTapped = bindWeak(weakSelf, &ZUNGameViewController::touchMediaEntryControl);

    bottomView_ = std::make_shared<UIView>(CGRectZero);
    contentView_->addSubview(bottomView_);
    introLabelView_ =
        ZUNExpandableLabel::initWithFrame(CGRectZero, screenWidth() - 2 * sheet()->lengthOfGlobalLeftRightMargin());
    introLabelView_->setMinimumNumberOfLinesToBeExpandable(11);
    introLabelView_->setNumberOfLinesWhenNotExpanded(8);
    bottomView_->addSubview(introLabelView_);

    essenceView_ = std::make_shared<UIView>(CGRectZero);
    contentView_->addSubview(essenceView_);
    essenceTableView_ = std::make_shared<UITableView>(CGRectZero, UITableViewStyleGrouped);
    essenceTableView_->setDataSource(std::static_pointer_cast<UITableViewDataSource>(page));
    essenceTableView_->setDelegate(std::static_pointer_cast<UITableViewDelegate>(page));
    essenceTableView_->setScrollEnabled(false);
    essenceView_->addSubview(essenceTableView_);

    bottomBar_->downloadButton()->addTarget(page, bindWeak(weakSelf, &ZUNGameViewController::touchDownloadGameButton),
                                            UIControlEventTouchUpInside, "download");
    bottomBar_->openZoneButton()->addTarget(page, bindWeak(weakSelf, &ZUNGameViewController::touchOpenZoneButton),
                                            UIControlEventTouchUpInside, "zone");

    loadingView_ = ZUNLoadingView::initWithFrame(contentView_->bounds(), contentView_,
                                                 std::weak_ptr<ZUNLoadingViewDelegate>(page));
    loadingView_->setHidden(true);

    contentView_->addSubview(strip_->placeholderView());

    createConstraints();
    applyStyle();
}

void ZUNGameViewController::createConstraints() {
    const auto& css = sheet();
    const CGFloat W = screenWidth();
    auto root = view();
    ConstraintBuilder::make(contentView_, [&](ConstraintMaker& make) {
        make.leading().trailing().top().equalTo(root);
        make.bottom().equalTo(ViewAttribute::top(bottomButtonView_)).offset(1);
    });
    ConstraintBuilder::make(bottomButtonView_, [&](ConstraintMaker& make) {
        make.leading().equalTo(root).offset(-1);
        make.trailing().equalTo(root).offset(1);
        make.bottom().equalTo(root).offset(1);
        make.height().equalTo(css->bottomViewHeight());
    });
    bottomBar_->makeConstraints();
    ConstraintBuilder::make(topView_, [&](ConstraintMaker& make) {
        make.leading().trailing().top().equalTo(contentView_);
        make.height().equalTo(css->topViewHeight());
    });
    header_->makeConstraints();
    ConstraintBuilder::make(activityView_, [&](ConstraintMaker& make) {
        make.leading().trailing().equalTo(contentView_);
        make.top().equalTo(ViewAttribute::bottom(topView_));
        make.height().equalTo(0);
    });
    ConstraintBuilder::make(screenShotsContainerView_, [&](ConstraintMaker& make) {
        make.leading().trailing().equalTo(contentView_);
        make.top().equalTo(ViewAttribute::bottom(activityView_));
        make.width().equalTo(W);
    });
    ConstraintBuilder::make(bottomView_, [&](ConstraintMaker& make) {
        make.leading().trailing().equalTo(contentView_);
        make.top().equalTo(ViewAttribute::bottom(screenShotsContainerView_)).offset(css->swipeViewTopBottomMargin());
    });
    ConstraintBuilder::make(essenceView_, [&](ConstraintMaker& make) {
        make.leading().trailing().equalTo(contentView_);
        make.top().equalTo(ViewAttribute::bottom(bottomView_)).offset(css->essenceTopMargin());
        make.bottom().equalTo(contentView_);
        make.height().equalTo(css->lengthOf1px());
    });
    ConstraintBuilder::make(activityCollectionView_,
                            [&](ConstraintMaker& make) { make.edges().equalTo(activityView_); });
    strip_->makeConstraints();
    ConstraintBuilder::make(introLabelView_, [&](ConstraintMaker& make) {
        make.leading().equalTo(bottomView_).offset(css->detailLabelLeftRightMargin());
        make.trailing().equalTo(bottomView_).offset(-css->detailLabelLeftRightMargin());
        make.top().bottom().equalTo(bottomView_);
    });
    ConstraintBuilder::make(essenceTableView_, [&](ConstraintMaker& make) { make.edges().equalTo(essenceView_); });
    ConstraintBuilder::make(loadingView_, [&](ConstraintMaker& make) { make.edges().equalTo(root); });
}

void ZUNGameViewController::applyStyle() {
    const auto& css = sheet();
    view()->setBackgroundColor(css->gameDetailBackgroundColor());
    essenceTableView_->setBackgroundColor(css->gameDetailBackgroundColor());
    bottomBar_->applyStyle();
    header_->applyStyle();
    strip_->applyStyle();
    updateButton();
}

// MARK: Sections

std::string ZUNGameViewController::introductionText() const {
    if (!gameInfo()) return std::string();
    const auto& game = gameInfo()->baseModel;
    std::string version;
    if (game && game->canDownload()) {
        version = "当前版本：" + game->version.value_or(std::string()) + "\n更新日期：" + gameInfo()->updateTime();
    }
    const std::string desc = gameInfo()->desc();
    return version.empty() ? desc : desc + "\n \n" + version;
}

NSAttributeDictionary ZUNGameViewController::infoTextAttributes() {
    const auto& css = sheet();
    auto paragraph = std::make_shared<NSMutableParagraphStyle>();
    paragraph->setLineSpacing(css->descLineSpace());
    paragraph->setAlignment(NSTextAlignmentJustified);
    return {{NSParagraphStyleAttributeName, std::shared_ptr<NSParagraphStyle>(paragraph)},
            {NSForegroundColorAttributeName, css->introLabelColor()},
            {NSFontAttributeName, css->fontOfH3()},
            {NSBaselineOffsetAttributeName, 0}};
}

void ZUNGameViewController::updateSizeLabelConstraints() {
    if (!gameInfo() || !header_) return;
    const auto& game = gameInfo()->baseModel;
    if (!game || !game->canDownload()) header_->collapseSizeLabel();
}

void ZUNGameViewController::updateEntranceCollectionViewLayout() {
    const auto& css = sheet();
    const std::size_t n = gameInfo() ? gameInfo()->activities().size() : 0;
    CGFloat height = css->detailLabelLeftRightMargin();
    if (n == 1) height = css->horizontalItemHeight();
    if (n >= 2) height = css->verticalItemHeight();
    ConstraintBuilder::update(activityView_, [&](ConstraintMaker& make) { make.height().equalTo(height); });
    if (n < 2) {
        activityLayout_->setItemSize(CGSizeMake(css->horizontalItemWidth(), css->horizontalItemHeight()));
        return;
    }
    activityLayout_->setItemSize(CGSizeMake(css->verticalItemWidth(), css->verticalItemHeight()));
    activityLayout_->setMinimumInteritemSpacing(n == 2 ? css->type2ItemSpace() : css->type3ItemSpace());
    const CGFloat side = (n == 2 ? css->type2ItemLeftMargin() : css->type3ItemLeftMargin()) - 1;
    activityLayout_->setSectionInset(UIEdgeInsetsMake(0, side, 0, side));
}

void ZUNGameViewController::updateEssenceTableLayout() {
    if (!essenceView_) return;
    const CGFloat height = essenceFullHeight_ + sheet()->lengthOf1px();
    ConstraintBuilder::update(essenceView_, [&](ConstraintMaker& make) { make.height().equalTo(height); });
}

void ZUNGameViewController::updateButton() {
    bottomBar_->showGame(gameInfo() ? gameInfo()->baseModel : nullptr);
}

void ZUNGameViewController::updateButtonLayout() {
    bottomBar_->updateLayout();
}

// MARK: Essence table

NSInteger ZUNGameViewController::numberOfSectionsInTableView(UITableView&) {
    return cellManager_ ? cellManager_->numberOfSections() : 0;
}

NSInteger ZUNGameViewController::numberOfRowsInSection(UITableView&, NSInteger section) {
    return cellManager_ ? cellManager_->numberOfItemsInSection(section) : 0;
}

std::shared_ptr<UITableViewCell> ZUNGameViewController::cellForRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    auto cell = cellManager_ ? cellManager_->cellForRowAtIndexPath(indexPath) : nullptr;
    return cell ? cell : std::make_shared<UITableViewCell>(UITableViewCellStyleDefault, std::nullopt);
}

CGFloat ZUNGameViewController::heightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    const CGFloat height = cellManager_ ? cellManager_->sizeForItemAtIndexPath(indexPath).height : 0;
    if (height > 0 && essenceIndexPathSet_.insert(indexPath).second) essenceFullHeight_ += height;
    return height;
}

std::shared_ptr<UIView> ZUNGameViewController::viewForHeaderInSection(UITableView&, NSInteger) {
    return std::make_shared<UIView>(CGRectZero);
}

std::shared_ptr<UIView> ZUNGameViewController::viewForFooterInSection(UITableView&, NSInteger) {
    return std::make_shared<UIView>(CGRectZero);
}

bool ZUNGameViewController::shouldHighlightRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    return cellManager_ && cellManager_->shouldHighlightItemAtIndexPath(indexPath);
}

void ZUNGameViewController::didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) {
    if (!cellManager_) return;
    cellManager_->didSelectItemAtIndexPath(indexPath);
    tableView.reloadRowsAtIndexPaths({indexPath}, UITableViewRowAnimationAutomatic);
}

// MARK: Activity strip

NSInteger ZUNGameViewController::numberOfItemsInSection(UICollectionView&, NSInteger) {
    return gameInfo() ? static_cast<NSInteger>(gameInfo()->activities().size()) : 0;
}

std::shared_ptr<UICollectionViewCell> ZUNGameViewController::cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                                    NSIndexPath indexPath) {
    const auto& activities = gameInfo()->activities();
    auto activity = static_cast<std::size_t>(indexPath.item()) < activities.size()
                        ? activities[static_cast<std::size_t>(indexPath.item())]
                        : nullptr;
    if (activities.size() < 2) {
        auto cell = std::dynamic_pointer_cast<ZUNGameDetailHorizontalCollectionViewCell>(
            collectionView.dequeueReusableCellWithReuseIdentifier(
                ZUNGameDetailHorizontalCollectionViewCell::kIdentifier, indexPath));
        cell->setActModel(activity);
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<ZUNGameDetailVerticalCollectionViewCell>(
        collectionView.dequeueReusableCellWithReuseIdentifier(ZUNGameDetailVerticalCollectionViewCell::kIdentifier,
                                                              indexPath));
    cell->setActModel(activity);
    return cell;
}

void ZUNGameViewController::didSelectItemAtIndexPath(UICollectionView& collectionView, NSIndexPath indexPath) {
    if (collectionView.tag() != kActivityCollectionViewTag || !gameInfo()) return;
    const auto& activities = gameInfo()->activities();
    if (static_cast<std::size_t>(indexPath.item()) >= activities.size()) return;
    const auto& activity = activities[static_cast<std::size_t>(indexPath.item())];
    auto screen = activity ? ZUNEntryHandler::handler()->getViewControllerWithEntry(activity->entry) : nullptr;
    auto navigation = navigationController();
    if (screen && navigation) {
        navigation->pushViewController(screen, true);
    } else {
        collectionView.deselectItemAtIndexPath(indexPath, true);
    }
}

// MARK: Screenshots and video

bool ZUNGameViewController::hasVideo() const {
    return manager_->hasVideo();
}

bool ZUNGameViewController::isPortraitGame() const {
    return manager_->isPortraitGame();
}

bool ZUNGameViewController::hasScreenshots() {
    return manager_->hasMedia();
}

bool ZUNGameViewController::readyToShowAlbum() const {
    return strip_ && strip_->readyToShowAlbum();
}

CGFloat ZUNGameViewController::swipeViewHeight() {
    return strip_ ? strip_->height() : 100;
}

const std::map<long, std::shared_ptr<UIImage>>& ZUNGameViewController::savedImageDic() const {
    static const std::map<long, std::shared_ptr<UIImage>> none;
    return strip_ ? strip_->savedImages() : none;
}

void ZUNGameViewController::touchMediaEntryControl(const std::shared_ptr<ZUNMediaEntryControl>& control) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!control || !gameInfo() || !strip_) return;
    const long index = strip_->indexOfControl(control);
    if (index < 0) return;
    if (index == 0 && hasVideo()) {
        openVideoWithControl(control);
        return;
    }
    openAlbum(index - videoItemCount());
}

void ZUNGameViewController::openVideoWithControl(const std::shared_ptr<ZUNMediaEntryControl>&) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto game = gameInfo() ? gameInfo()->baseModel : nullptr;
    if (!game) return;
    playerWrap_ = std::make_shared<ZUNPlayerWrap>();
    auto video = std::make_shared<ZUNVideoItem>();
    video->videoURL = game->videoURL;
    video->coverURL = game->videoCoverURL;
    auto item = playerWrap_->setupPlayerItemWithVideoItem(video);
    item->parentViewController = self<UIViewController>();
    item->defaultFullscreen = true;
    item->isLandscape = game->videoOrientation == 1;
    item->originFrame = strip_->windowFrameOfItem(0);
    std::weak_ptr<ZUNGameViewController> weakSelf = self<ZUNGameViewController>();
    item->backAction = [weakSelf] {
        auto page = weakSelf.lock();
        if (!page || !page->playerWrap_) return;
        if (const auto& player = page->playerWrap_->playerViewController()) player->view()->removeFromSuperview();
        page->playerWrap_->setPlayerViewController(nullptr);
        page->playerWrap_ = nullptr;
    };
    item->fullscreenAction = [weakSelf](bool fullscreen) {
        auto page = weakSelf.lock();
        if (!page) return;
        page->isFullscreen_ = fullscreen;
        if (auto navigation = page->navigationController()) navigation->setNavigationBarHidden(fullscreen, false);
        if (auto bar = ownedNavigationBar(*page)) bar->setHidden(fullscreen);
        page->setNeedsStatusBarAppearanceUpdate();
    };
    playerWrap_->playWithOriginalFrame(CGRectZero, item);
}

void ZUNGameViewController::openAlbum(long albumIndex) {
    ZUN_ASSERT_MAIN_THREAD();
    if (albumIndex < 0 || !gameInfo() || !gameInfo()->baseModel) return;
    ZUNWebImageModelPhotoBrowserViewController::Models models;
    for (const auto& address : gameInfo()->baseModel->albums) {
        auto model = std::make_shared<ZUNWebImageModel>();
        model->icon = address;
        models.push_back(model);
    }
    presentedImageIndex_ = albumIndex;
    auto browser = ZUNWebImageModelPhotoBrowserViewController::initWithModels(std::move(models), albumIndex);
    std::weak_ptr<ZUNGameViewController> weakSelf = self<ZUNGameViewController>();
    std::weak_ptr<ZUNWebImageModelPhotoBrowserViewController> weakBrowser = browser;
    browser->setWillExitByTapped([weakSelf, weakBrowser] {
        auto page = weakSelf.lock();
        auto shown = weakBrowser.lock();
        if (page && shown && page->strip_) page->strip_->moveToItem(shown->currentIndex() + page->videoItemCount());
    });
    browser->imageCompletedBlock = [weakSelf](const std::shared_ptr<UIImage>& image, long index) {
        auto page = weakSelf.lock();
        if (page && page->strip_ && index >= 0) page->strip_->saveImage(index + page->videoItemCount(), image);
    };
    browser->presentedWithImageZoomTransitionFromViewController(self<UIViewController>(),
                                                                self<ZUNGameViewController>());
}

// MARK: Zoom transition source

std::shared_ptr<UIImage> ZUNGameViewController::imageZoomTransitionSourceImage() {
    auto control = strip_ ? strip_->entryControlOfItem(presentedImageIndex_ + videoItemCount()) : nullptr;
    return control ? control->currentCoverImage() : nullptr;
}

CGRect ZUNGameViewController::imageZoomTransitionSourceImageFrame() {
    auto control = strip_ ? strip_->entryControlOfItem(presentedImageIndex_ + videoItemCount()) : nullptr;
    return control ? control->convertRect(control->bounds(), nullptr) : CGRectZero;
}

CGRect ZUNGameViewController::imageZoomTransitionSourceImageFrameForContext(const Json& context) {
    const Json index = context.is_object() ? context.value(kZoomTransitionIndexKey, Json(nullptr)) : Json(nullptr);
    return strip_ ? strip_->windowFrameOfItem(gameZoomTransitionIndex(index) + videoItemCount()) : CGRectZero;
}

std::shared_ptr<UIImage> ZUNGameViewController::imageZoomTransitionSourceImageForContext(const Json& context) {
    const Json index = context.is_object() ? context.value(kZoomTransitionIndexKey, Json(nullptr)) : Json(nullptr);
    auto control = strip_ ? strip_->entryControlOfItem(gameZoomTransitionIndex(index) + videoItemCount()) : nullptr;
    return control ? control->currentCoverImage() : nullptr;
}

std::shared_ptr<UIColor> ZUNGameViewController::imageZoomTransitionSourcePlaceholderColor() {
    return ZUNStyleSheet::defaultStyleSheet()->defaultPlaceholderLightBackgroundColor();
}

std::shared_ptr<UIView> ZUNGameViewController::imageZoomTransitionSourcePlaceholderSuperview() {
    return contentView_;
}

// MARK: Actions

void ZUNGameViewController::likeButtonAction(const std::shared_ptr<ZUNLikeButton>& button) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!button) return;
    std::weak_ptr<ZUNGameViewController> weakSelf = self<ZUNGameViewController>();
    std::weak_ptr<ZUNLikeButton> weakButton = button;
    if (!ZUNLoginManager::manager()->hasLogin()) {
        ZUNLoginManager::manager()->presentLoginPopUpViewControllerFromViewController(
            self<UIViewController>(),
            [weakSelf, weakButton](const auto&, const auto&) {
                auto page = weakSelf.lock();
                auto inner = weakButton.lock();
                if (page && inner) page->likeButtonAction(inner);
            },
            bindWeak(weakButton, &ZUNLikeButton::reset));
        return;
    }
    button->doActionRollingBackOnRefusal();
}

void ZUNGameViewController::touchShareBarButtonItem() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!gameInfo()) return;
    ZUNShare::shareWebPageWithShareData(gameInfo()->shareData, navigationController());
}

void ZUNGameViewController::touchDownloadGameButton() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto game = gameInfo() ? gameInfo()->baseModel : nullptr;
    if (!game) return;
    if (game->downloaded()) {
        openGame();
    } else {
        downloadGame();
    }
}

void ZUNGameViewController::openGame() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto game = gameInfo() ? gameInfo()->baseModel : nullptr;
    if (!game) return;
    const auto url = ZUNBaseGameModel::launchURLForScheme(game->scheme);
    auto application = UIApplication::sharedApplication();
    if (url && application->canOpenURL(*url)) application->openURL(*url);
}

void ZUNGameViewController::downloadGame() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto game = gameInfo() ? gameInfo()->baseModel : nullptr;
    if (!game || !game->canDownload()) return;
    (void)ZUNWebPageServices::shared().showStoreProductOrSayNotAvailable(
        self<UIViewController>(), game->iTunesId ? Json(*game->iTunesId) : Json(), "event",
        "games: game page download");
}

void ZUNGameViewController::touchOpenZoneButton() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!gameInfo() || !gameInfo()->baseModel) return;
    openZone();
}

void ZUNGameViewController::openZone() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto game = gameInfo() ? gameInfo()->baseModel : nullptr;
    if (!game) return;
    // The tab bar rebuilds its tabs on the notice: this page may lose its
    // stack meanwhile.
    auto keepAlive = self<ZUNGameViewController>();
    Json info = Json::object();
    info[ZUNGoToZoneNotiificationGameCodeKey] = game->code ? Json(*game->code) : Json(nullptr);
    NSNotificationCenter::defaultCenter()->postNotificationName(ZUNGoToZoneNotification, nullptr, info);
    auto delegate = UIApplication::sharedApplication()->delegate();
    auto window = delegate ? delegate->window() : nullptr;
    auto tabs = window ? std::dynamic_pointer_cast<UITabBarController>(window->rootViewController()) : nullptr;
    if (!tabs) return;
    tabs->setSelectedIndex(0);
    if (tabs->presentedViewController()) tabs->dismissViewControllerAnimated(true, nullptr);
}
