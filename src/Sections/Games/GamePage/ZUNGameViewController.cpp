#include "Sections/Games/GamePage/ZUNGameViewController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "General/Additions/UIColor+QelEnhanced.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/HTTP/ZUNRemoteDataValidation.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Controls/UIButton+ZUNButtonStyle.h"
#include "General/Controls/UIControl+ZUNTransitionToNormalStateBehavior.h"
#include "General/Controls/ZUNDirectionButton.h"
#include "General/Controls/ZUNExpandableLabel.h"
#include "General/Controls/ZUNIconImageView.h"
#include "General/Controls/ZUNLikeButton.h"
#include "General/Lists/PagingSwipeView/ZUNPageControl.h"
#include "General/Lists/PagingSwipeView/ZUNPagingSwipeView.h"
#include "General/Media/UIImage+ZUNDefaultPlaceholder.h"
#include "General/Media/UIImageView+ZUNDefaultPlaceholder.h"
#include "General/Media/ZUNWebImageModel.h"
#include "General/Navigation/UIViewController+ZUNNavigationBarStyle.h"
#include "General/Navigation/UIViewController+ZUNScrollBehaviors.h"
#include "General/RootTabBar/ZUNUITabbarController.h"
#include "General/Router/ZUNEntryHandler.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/StyleSheets/Areas/ZUNGameListStyleSheet.h"
#include "General/Web/Share/ZUNShare.h"
#include "General/Web/Share/ZUNShareWebPageModel.h"
#include "General/Web/WebPage/ZUNWebPageServices.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/NSParagraphStyle.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UICollectionViewCell.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UITabBarController.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/Discovery/View/ZUNDiscoveryBannerImageSwipeViewCell.h"
#include "Sections/Discovery/ViewController/ZUNArticleCellManager.h"
#include "Sections/Games/GamePage/ZUNGameDetailCellSupport.h"
#include "Sections/Games/GamePage/ZUNGameDetailHorizontalCollectionViewCell.h"
#include "Sections/Games/GamePage/ZUNGameDetailVerticalCollectionViewCell.h"
#include "Sections/Games/Model/ZUNBaseGameModel.h"
#include "Sections/Media/Model/ZUNVideoItem.h"
#include "Sections/Media/Model/ZUNWebImagePrefetcher.h"
#include "Sections/Media/Player/ZUNMPViewController.h"
#include "Sections/Media/Player/ZUNMediaEntryControl.h"
#include "Sections/Media/Player/ZUNPlayerWrap.h"
#include "Sections/Media/ViewController/ZUNWebImageModelPhotoBrowserViewController.h"
#include "Support/Layout/ConstraintBuilder.h"
#include "Support/Model/JSONAdapter.h"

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

bool isNonEmpty(const std::optional<std::string>& text) {
    return text && !text->empty();
}

CGRect windowFrameOfView(const std::shared_ptr<UIView>& view, CGRect rect) {
    if (!view) return CGRectZero;
    return view->convertRect(rect, nullptr);
}

}  // namespace

// MARK: Creation

ZUNGameViewController::ZUNGameViewController() = default;

ZUNGameViewController::~ZUNGameViewController() = default;

std::shared_ptr<ZUNGameViewController> ZUNGameViewController::initWithGameId(const std::optional<std::string>& gameId) {
    ZUN_ASSERT_MAIN_THREAD();
    auto page = std::make_shared<ZUNGameViewController>();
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
    auto page = std::make_shared<ZUNGameViewController>();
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
    gameId_ = gameId.value_or(std::string());
    fetchGame();
}

// MARK: Loading

void ZUNGameViewController::fetchGame() {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<ZUNGameViewController> weakSelf = self<ZUNGameViewController>();
    const std::string gameId = gameId_;
    // Before the view loads there is no placeholder, so no game request: the
    // view's loading starts one.
    if (loadingView_) {
        loadingView_->showAnimated(true, [weakSelf, gameId](bool) {
            if (!weakSelf.lock()) return;
            ZUNHTTPInterfaceManager::manager()->game(
                gameId,
                [weakSelf](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
                    Json answer = Json::object();
                    if (response) {
                        for (const char* key : {"game", "entrances", "articles", "share_data"})
                            answer[key] = (*response)[key];
                    }
                    dispatch_async(dispatch_get_main_queue(), [weakSelf, answer] {
                        if (auto page = weakSelf.lock()) page->handleGameAnswer(answer);
                    });
                },
                [weakSelf](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>&) {
                    auto page = weakSelf.lock();
                    if (page && page->loadingView_) page->loadingView_->failed();
                });
        });
    }
    if (ZUNLoginManager::manager()->hasLogin()) {
        ZUNHTTPInterfaceManager::manager()->queryLikeWithIdentify(
            gameId,
            [weakSelf](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
                const Json haveLiked = response ? (*response)["have_liked"] : Json(nullptr);
                const bool liked = zun_isValidNumberAsRemoteData(haveLiked) &&
                                   (haveLiked.is_boolean() ? haveLiked.get<bool>() : haveLiked.get<double>() != 0);
                dispatch_async(dispatch_get_main_queue(), [weakSelf, liked] {
                    if (auto page = weakSelf.lock()) page->handleLikeAnswer(liked);
                });
            },
            [](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>&) {});
    }
}

void ZUNGameViewController::handleGameAnswer(const Json& answer) {
    auto info = std::make_shared<ZUNGameInfo>();
    const Json& game = answer["game"];
    info->baseModel = game.is_object() ? JSONAdapter::modelOfClass<ZUNBaseGameModel>(game) : nullptr;
    const Json& entrances = answer["entrances"];
    if (entrances.is_array())
        info->setActivities(JSONAdapter::modelsOfClass<ZUNGameInfoActivityModel>(entrances).value_or(
            std::vector<std::shared_ptr<ZUNGameInfoActivityModel>>()));
    info->essence = answer["articles"];
    const Json& shareData = answer["share_data"];
    if (shareData.is_object()) info->shareData = JSONAdapter::modelOfClass<ZUNShareWebPageModel>(shareData);
    setGameInfo(info);
    info->isLiked = tempLikeStatus_;
    showLikeState();
}

void ZUNGameViewController::handleLikeAnswer(bool liked) {
    if (!gameInfo_) {
        tempLikeStatus_ = liked;
        return;
    }
    gameInfo_->isLiked = liked;
    showLikeState();
}

void ZUNGameViewController::showLikeState() {
    if (likeButton_ && gameInfo_) likeButton_->setLiked(gameInfo_->isLiked);
}

void ZUNGameViewController::setGameInfo(std::shared_ptr<ZUNGameInfo> info) {
    ZUN_ASSERT_MAIN_THREAD();
    gameInfo_ = std::move(info);
    if (gameInfo_ && gameInfo_->baseModel) {
        ZUNWebImagePrefetcher::sharedImagePrefetcher()->prefetchURLs(gameInfo_->baseModel->albums);
    }
    std::weak_ptr<ZUNGameViewController> weakSelf = self<ZUNGameViewController>();
    if (essenceTableView_) {
        cellManager_ = ZUNArticleCellManager::initWithTableView(
            essenceTableView_, gameInfo_ ? gameInfo_->essence : Json(nullptr), self<UIViewController>(), [weakSelf] {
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
    if (!gameInfo_) return;
    const auto& game = gameInfo_->baseModel;
    if (shareButton_ && gameInfo_->shareData) shareButton_->setHidden(false);
    // A missing or zero measure makes no ratio (not an infinite one): the
    // placeholder stays over the area.
    const float ratio = game ? static_cast<float>(game->widthPresent) / static_cast<float>(game->heightPresent) : 0.0f;
    screenShotWidthHeightRatio_ = std::isfinite(ratio) && ratio > 0 ? ratio : 0.0f;
    if (activityCollectionView_ && !gameInfo_->activities().empty()) activityCollectionView_->reloadData();
    if (essenceTableView_ && gameInfo_->essence.is_array() && !gameInfo_->essence.empty())
        essenceTableView_->reloadData();
    updateEssenceTableLayout();
    if (isViewLoaded()) {
        contentView_->setClipsToBounds(true);
        zun_setImageWithDarkDefaultPlaceholderWithURL(topBackgroundImageView_,
                                                      zun_URLOfText(game ? game->backgroundURL : std::nullopt),
                                                      ZUNDefaultPlaceholderSizeLarge);
        zun_setImageWithDarkDefaultPlaceholderWithURL(headerImageView_->contentImageView(),
                                                      zun_URLOfText(game ? game->icon : std::nullopt),
                                                      kZUNGameDetailCellPlaceholderSize);
        nameLabel_->setText(game ? game->name : std::nullopt);
        genreLabel_->setText(game ? game->genre : std::nullopt);
        sizeLabel_->setText(game ? game->size : std::nullopt);
        simpleDescLabel_->setAttributedText(gameInfo_->playerCountString());
        likeButton_->setCount(game ? static_cast<std::uint64_t>(std::max<std::int64_t>(0, game->likeCount)) : 0);
        likeButton_->setLiked(gameInfo_->isLiked);
        updateEntranceCollectionViewLayout();
        introLabelView_->setAttributedText(
            std::make_shared<NSAttributedString>(introductionText(), infoTextAttributes()));
        updateButton();
        setTitle(game ? game->name : std::nullopt);
    }
    if (!contentView_) return;
    // The screenshot area.
    imageFetchFailIndicatorImageView_->setHidden(false);
    if (hasScreenshots()) {
        imageFetchFailIndicatorImageView_->setHidden(true);
        if (isPortraitGame()) {
            screenShotsCollectionView_->setHidden(false);
            screenShotsSwipeView_->setHidden(true);
            screenShotPageControl_->setHidden(true);
            updateAlbumCollectionViewLayout();
            screenShotsCollectionView_->reloadData();
        } else {
            screenShotsCollectionView_->setHidden(true);
            screenShotsSwipeView_->setHidden(false);
            screenShotPageControl_->setHidden(false);
            updateAlbumSwipeViewLayout();
            reloadSwipeView();
        }
        imageFetchFailIndicatorImageView_->setHidden(readyToShowAlbum());
    }
    loadingView_->hideAnimated(false, nullptr);
    updateSizeLabelConstraints();
}

void ZUNGameViewController::loadingViewDidTap(ZUNLoadingView& view) {
    if (&view != loadingView_.get()) return;
    if (!gameId_.empty()) fetchGame();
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
    shareButton_->addTarget(
        self<NSObject>(),
        [weakSelf](const std::shared_ptr<UIControl>&) {
            if (auto page = weakSelf.lock()) page->touchShareBarButtonItem();
        },
        UIControlEventTouchUpInside, "share");
    if (auto item = properNavigationItem(*this))
        item->setRightBarButtonItem(UIBarButtonItem::initWithCustomView(shareButton_));
    if (!title() || title()->empty()) setTitle(std::string(kDefaultTitle));

    essenceIndexPathSet_.clear();
    savedImageDic_.clear();
    createComponents();
    if (gameModel_) {
        setGameId(gameModel_->identifier);
    } else if (!gameId_.empty()) {
        fetchGame();
    }
    likeButton_->setIdentifier(gameId_);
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
    bottomButtonView_ = std::make_shared<UIView>(CGRectZero);
    view()->addSubview(bottomButtonView_);

    topView_ = std::make_shared<UIView>(CGRectZero);
    contentView_->addSubview(topView_);
    topBackgroundImageView_ = std::make_shared<UIImageView>(CGRectZero);
    topView_->addSubview(topBackgroundImageView_);
    topBackgroundMaskView_ = std::make_shared<UIView>(CGRectZero);
    topView_->addSubview(topBackgroundMaskView_);
    headerImageView_ = std::make_shared<ZUNIconImageView>(CGRectZero, 1);
    headerImageView_->setBorderWidth(0);
    topView_->addSubview(headerImageView_);
    topBottomView_ = std::make_shared<UIView>(CGRectZero);
    topView_->addSubview(topBottomView_);
    nameLabel_ = std::make_shared<UILabel>(CGRectZero);
    topBottomView_->addSubview(nameLabel_);
    topFirstLineView_ = std::make_shared<UIView>(CGRectZero);
    topBottomView_->addSubview(topFirstLineView_);
    genreLabel_ = std::make_shared<UILabel>(CGRectZero);
    topFirstLineView_->addSubview(genreLabel_);
    sizeLabel_ = std::make_shared<UILabel>(CGRectZero);
    topFirstLineView_->addSubview(sizeLabel_);
    seperator1_1_ = std::make_shared<UIView>(CGRectZero);
    topFirstLineView_->addSubview(seperator1_1_);
    topSecondLineView_ = std::make_shared<UIView>(CGRectZero);
    topBottomView_->addSubview(topSecondLineView_);
    likeButton_ = ZUNLikeButton::initWithStyle(1, 0, false);
    likeButton_->setType(kLikeType);
    likeButton_->setAnimationContainerView(contentView_);
    std::weak_ptr<ZUNGameViewController> weakSelf = page;
    likeButton_->addTarget(
        page,
        [weakSelf](const std::shared_ptr<UIControl>& sender) {
            auto self = weakSelf.lock();
            if (self) self->likeButtonAction(std::dynamic_pointer_cast<ZUNLikeButton>(sender));
        },
        UIControlEventTouchUpInside, "like");
    topSecondLineView_->addSubview(likeButton_);
    simpleDescLabel_ = std::make_shared<UILabel>(CGRectZero);
    topSecondLineView_->addSubview(simpleDescLabel_);
    seperator2_1_ = std::make_shared<UIView>(CGRectZero);
    topSecondLineView_->addSubview(seperator2_1_);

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
    screenShotsLayout_ = std::make_shared<UICollectionViewFlowLayout>();
    screenShotsCollectionView_ = std::make_shared<UICollectionView>(CGRectZero, screenShotsLayout_);
    screenShotsCollectionView_->setTag(kScreenshotCollectionViewTag);
    screenShotsCollectionView_->registerClass<UICollectionViewCell>(kScreenshotCellIdentifier);
    screenShotsCollectionView_->setBackgroundColor(UIColor::clearColor());
    screenShotsCollectionView_->setDataSource(std::static_pointer_cast<UICollectionViewDataSource>(page));
    screenShotsCollectionView_->setDelegate(std::static_pointer_cast<UICollectionViewDelegateFlowLayout>(page));
    screenShotsContainerView_->addSubview(screenShotsCollectionView_);
    screenShotsSwipeView_ = std::make_shared<ZUNPagingSwipeView>(CGRectZero);
    screenShotsSwipeView_->setDataSource(std::static_pointer_cast<SwipeViewDataSource>(page));
    screenShotsSwipeView_->setDelegate(std::static_pointer_cast<SwipeViewDelegate>(page));
    screenShotsSwipeView_->setPagingAutoscroll(kSwipeViewPagingInterval);
    screenShotsContainerView_->addSubview(screenShotsSwipeView_);
    screenShotPageControl_ = std::make_shared<ZUNPageControl>(CGRectZero);
    screenShotPageControl_->setEnabled(false);
    screenShotsContainerView_->addSubview(screenShotPageControl_);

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

    downLoadButton_ = std::make_shared<ZUNDirectionButton>(CGRectZero);
    openZoneButton_ = std::make_shared<ZUNDirectionButton>(CGRectZero);
    downLoadButton_->addTarget(
        page,
        [weakSelf](const std::shared_ptr<UIControl>&) {
            if (auto self = weakSelf.lock()) self->touchDownloadGameButton();
        },
        UIControlEventTouchUpInside, "download");
    openZoneButton_->addTarget(
        page,
        [weakSelf](const std::shared_ptr<UIControl>&) {
            if (auto self = weakSelf.lock()) self->touchOpenZoneButton();
        },
        UIControlEventTouchUpInside, "zone");
    zun_addTransitionToNormalStateBehavior(downLoadButton_);
    zun_addTransitionToNormalStateBehavior(openZoneButton_);
    bottomButtonView_->addSubview(downLoadButton_);
    bottomButtonView_->addSubview(openZoneButton_);

    loadingView_ = ZUNLoadingView::initWithFrame(contentView_->bounds(), contentView_,
                                                 std::weak_ptr<ZUNLoadingViewDelegate>(page));
    loadingView_->setHidden(true);

    imageFetchFailIndicatorImageView_ = std::make_shared<UIImageView>(CGRectZero);
    imageFetchFailIndicatorImageView_->setImage(zun_defaultPlaceholderImage(0, ZUNDefaultPlaceholderSizeLarge));
    imageFetchFailIndicatorImageView_->setContentMode(UIViewContentModeCenter);
    contentView_->addSubview(imageFetchFailIndicatorImageView_);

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
    ConstraintBuilder::make(openZoneButton_, [&](ConstraintMaker& make) { make.edges().equalTo(bottomButtonView_); });
    ConstraintBuilder::make(downLoadButton_, [&](ConstraintMaker& make) { make.edges().equalTo(bottomButtonView_); });
    ConstraintBuilder::make(topView_, [&](ConstraintMaker& make) {
        make.leading().trailing().top().equalTo(contentView_);
        make.height().equalTo(css->topViewHeight());
    });
    ConstraintBuilder::make(topBackgroundImageView_, [&](ConstraintMaker& make) {
        make.top().equalTo(topView_).offset(-500);
        make.bottom().leading().trailing().equalTo(topView_);
    });
    ConstraintBuilder::make(topBackgroundMaskView_,
                            [&](ConstraintMaker& make) { make.edges().equalTo(topBackgroundImageView_); });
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
    ConstraintBuilder::make(imageFetchFailIndicatorImageView_,
                            [&](ConstraintMaker& make) { make.edges().equalTo(screenShotsCollectionView_); });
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
    ConstraintBuilder::make(headerImageView_, [&](ConstraintMaker& make) {
        make.top().equalTo(topView_).offset(css->headerImageTopMargin());
        make.width().height().equalTo(css->headerImageViewSize());
        make.centerX().equalTo(topView_);
    });
    ConstraintBuilder::make(topBottomView_, [&](ConstraintMaker& make) {
        make.leading().trailing().centerX().equalTo(topView_);
        make.top().equalTo(ViewAttribute::bottom(headerImageView_));
        make.bottom().equalTo(topView_);
    });
    ConstraintBuilder::make(nameLabel_, [&](ConstraintMaker& make) {
        make.top().equalTo(topBottomView_).offset(css->nameLabelTopMargin());
        make.centerX().equalTo(topBottomView_);
    });
    ConstraintBuilder::make(topFirstLineView_, [&](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::bottom(nameLabel_)).offset(css->firstLineTopMargin());
        make.centerX().equalTo(topView_);
    });
    ConstraintBuilder::make(genreLabel_,
                            [&](ConstraintMaker& make) { make.leading().top().bottom().equalTo(topFirstLineView_); });
    ConstraintBuilder::make(sizeLabel_, [&](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::trailing(genreLabel_)).offset(15);
        make.trailing().top().bottom().equalTo(topFirstLineView_);
    });
    ConstraintBuilder::make(seperator1_1_, [&](ConstraintMaker& make) {
        make.top().equalTo(topFirstLineView_).offset(css->seperatorTopBottomMargin());
        make.bottom().equalTo(topFirstLineView_).offset(-css->seperatorTopBottomMargin());
        make.leading().equalTo(ViewAttribute::leading(sizeLabel_)).offset(-css->seperatorRightMargin());
        make.width().equalTo(css->lengthOf1px());
    });
    ConstraintBuilder::make(topSecondLineView_, [&](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::bottom(topFirstLineView_)).offset(css->secondLineTopMargin());
        make.centerX().equalTo(topBottomView_);
        make.leading().equalTo(ViewAttribute::leading(likeButton_->imageView()));
    });
    ConstraintBuilder::make(likeButton_, [&](ConstraintMaker& make) {
        make.centerY().equalTo(topSecondLineView_);
        make.width().height().equalTo(css->likeButtonWH());
    });
    ConstraintBuilder::make(simpleDescLabel_, [&](ConstraintMaker& make) {
        make.top().bottom().equalTo(topSecondLineView_);
        make.leading().equalTo(ViewAttribute::trailing(likeButton_->titleLabel())).offset(css->labelSpace());
        make.trailing().equalTo(topSecondLineView_);
    });
    ConstraintBuilder::make(seperator2_1_, [&](ConstraintMaker& make) {
        make.top().equalTo(topSecondLineView_).offset(css->seperatorTopBottomMargin());
        make.bottom().equalTo(topSecondLineView_).offset(-css->seperatorTopBottomMargin());
        make.leading().equalTo(ViewAttribute::leading(simpleDescLabel_)).offset(-css->seperatorRightMargin());
        make.width().equalTo(css->lengthOf1px());
    });
    ConstraintBuilder::make(activityCollectionView_,
                            [&](ConstraintMaker& make) { make.edges().equalTo(activityView_); });
    ConstraintBuilder::make(screenShotsCollectionView_,
                            [&](ConstraintMaker& make) { make.edges().equalTo(screenShotsContainerView_); });
    ConstraintBuilder::make(screenShotsSwipeView_, [&](ConstraintMaker& make) {
        make.top().bottom().equalTo(screenShotsContainerView_);
        make.leading().equalTo(screenShotsContainerView_).offset(css->type3ItemLeftMargin());
        make.trailing().equalTo(screenShotsContainerView_).offset(-css->type3ItemLeftMargin());
    });
    ConstraintBuilder::make(screenShotPageControl_, [&](ConstraintMaker& make) {
        make.bottom().equalTo(screenShotsContainerView_).offset(-css->pageControlBottomMargin());
        make.centerX().equalTo(screenShotsContainerView_);
        make.width().equalTo(css->pageControlWidth());
        make.height().equalTo(css->pageControlHeight());
    });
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
    bottomButtonView_->setBackgroundColor(css->gameDetailBackgroundColor());
    topBackgroundImageView_->setContentMode(UIViewContentModeScaleAspectFill);
    topBackgroundImageView_->setClipsToBounds(true);
    topBackgroundMaskView_->setBackgroundColor(css->colorOfBlackMask());
    nameLabel_->setFont(UIFont::boldSystemFontOfSize(17));
    nameLabel_->setTextColor(css->colorOfLighterText());
    for (const auto& label : {genreLabel_, sizeLabel_, simpleDescLabel_}) {
        label->setFont(css->fontOfH6());
        label->setTextColor(css->colorOfWhiteMask());
    }
    seperator1_1_->setBackgroundColor(css->colorOfWhiteMask());
    seperator2_1_->setBackgroundColor(css->colorOfWhiteMask());
    topSecondLineView_->setClipsToBounds(false);
    screenShotsCollectionView_->setShowsHorizontalScrollIndicator(false);
    screenShotsCollectionView_->setDecelerationRate(0.45f * UIScrollViewDecelerationRateNormal +
                                                    0.55f * UIScrollViewDecelerationRateFast);
    screenShotsCollectionView_->setScrollsToTop(false);
    screenShotsCollectionView_->setDelaysContentTouches(true);
    for (const auto& button : {downLoadButton_, openZoneButton_}) {
        button->setLayoutDirection(3);
        button->setBetweenSpace(css->bottomButtonInnerMargin());
        button->titleLabel()->setFont(css->fontOfH4());
    }
    bottomButtonView_->layer()->setBorderWidth(css->lengthOf1px());
    bottomButtonView_->layer()->setBorderColor(css->colorOfDefaultSeparator()->CGColor());
    updateButton();
}

// MARK: Sections

std::string ZUNGameViewController::introductionText() const {
    if (!gameInfo_) return std::string();
    const auto& game = gameInfo_->baseModel;
    std::string version;
    if (game && game->canDownload()) {
        version = "当前版本：" + game->version.value_or(std::string()) + "\n更新日期：" + gameInfo_->updateTime();
    }
    const std::string desc = gameInfo_->desc();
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
    if (!gameInfo_ || !sizeLabel_) return;
    const auto& game = gameInfo_->baseModel;
    if (game && game->canDownload()) return;
    // The first line shows the genre alone, centred.
    ConstraintBuilder::remake(sizeLabel_, [&](ConstraintMaker& make) {
        make.size().equalTo(CGSizeZero);
        make.top().trailing().equalTo(topFirstLineView_);
    });
    ConstraintBuilder::remake(seperator1_1_, [&](ConstraintMaker& make) {
        make.size().equalTo(CGSizeZero);
        make.top().trailing().equalTo(topFirstLineView_);
    });
    ConstraintBuilder::remake(genreLabel_, [&](ConstraintMaker& make) { make.edges().equalTo(topFirstLineView_); });
}

void ZUNGameViewController::updateEntranceCollectionViewLayout() {
    const auto& css = sheet();
    const std::size_t n = gameInfo_ ? gameInfo_->activities().size() : 0;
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
    const auto& game = gameInfo_ ? gameInfo_->baseModel : nullptr;
    downLoadButton_->setHidden(false);
    openZoneButton_->setHidden(false);
    if (!game || game->gameType != 1 || !game->canDownload()) downLoadButton_->setHidden(true);
    if (!game || game->status != 1) openZoneButton_->setHidden(true);
    updateButtonLayout();
    openZoneButton_->setTitle(std::string("打开专区"), UIControlStateNormal);
    openZoneButton_->setImage(UIImage::imageNamed("add_zone"), UIControlStateNormal);
    const bool installed = game && game->downloaded();
    downLoadButton_->setTitle(std::string(installed ? "打开游戏" : "下载游戏"), UIControlStateNormal);
    downLoadButton_->setImage(UIImage::imageNamed(installed ? "open_game_or_zone" : "download_game"),
                              UIControlStateNormal);
    applyHollowStyle(*downLoadButton_);
    applyHollowStyle(*openZoneButton_);
}

void ZUNGameViewController::updateButtonLayout() {
    const auto& css = sheet();
    const bool download = !downLoadButton_->isHidden();
    const bool zone = !openZoneButton_->isHidden();
    const CGFloat margin = css->lengthOfGlobalLeftRightMargin();
    const CGSize size = css->bottomButtonSize();
    if (download && zone) {
        ConstraintBuilder::remake(downLoadButton_, [&](ConstraintMaker& make) {
            make.leading().equalTo(bottomButtonView_).offset(margin);
            make.centerY().equalTo(bottomButtonView_);
            make.size().equalTo(size);
        });
        ConstraintBuilder::remake(openZoneButton_, [&](ConstraintMaker& make) {
            make.trailing().equalTo(bottomButtonView_).offset(-margin);
            make.centerY().equalTo(downLoadButton_);
            make.size().equalTo(downLoadButton_);
        });
    } else {
        for (const auto& button : {downLoadButton_, openZoneButton_}) {
            if (button->isHidden()) continue;
            ConstraintBuilder::remake(button, [&](ConstraintMaker& make) {
                make.center().equalTo(bottomButtonView_);
                make.size().equalTo(size);
            });
        }
    }
    const CGFloat height = (download || zone) ? css->bottomViewHeight() : 0;
    ConstraintBuilder::update(bottomButtonView_, [&](ConstraintMaker& make) { make.height().equalTo(height); });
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

// MARK: Collections

NSInteger ZUNGameViewController::numberOfItemsInSection(UICollectionView& collectionView, NSInteger) {
    if (collectionView.tag() == kActivityCollectionViewTag)
        return gameInfo_ ? static_cast<NSInteger>(gameInfo_->activities().size()) : 0;
    return readyToShowAlbum() ? static_cast<NSInteger>(screenShotsArray_.size()) : 0;
}

std::shared_ptr<UICollectionViewCell> ZUNGameViewController::cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                                    NSIndexPath indexPath) {
    if (collectionView.tag() == kActivityCollectionViewTag) {
        const auto& activities = gameInfo_->activities();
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
    auto cell = collectionView.dequeueReusableCellWithReuseIdentifier(kScreenshotCellIdentifier, indexPath);
    addEntryControlInCell(cell, cell->contentView(), indexPath.item());
    return cell;
}

void ZUNGameViewController::didSelectItemAtIndexPath(UICollectionView& collectionView, NSIndexPath indexPath) {
    if (collectionView.tag() != kActivityCollectionViewTag || !gameInfo_) return;
    const auto& activities = gameInfo_->activities();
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

// MARK: Screenshots

bool ZUNGameViewController::hasVideo() const {
    return gameInfo_ && gameInfo_->baseModel && isNonEmpty(gameInfo_->baseModel->videoURL);
}

bool ZUNGameViewController::isPortraitGame() const {
    return gameInfo_ && gameInfo_->baseModel && gameInfo_->baseModel->orientation == 2;
}

bool ZUNGameViewController::hasScreenshots() {
    const auto& game = gameInfo_ ? gameInfo_->baseModel : nullptr;
    if (!game || (game->albums.empty() && !hasVideo())) return false;
    screenShotsArray_.clear();
    if (hasVideo()) screenShotsArray_.push_back(game->videoCoverURL.value_or(std::string()));
    screenShotsArray_.insert(screenShotsArray_.end(), game->albums.begin(), game->albums.end());
    return true;
}

bool ZUNGameViewController::readyToShowAlbum() const {
    return gameInfo_ && gameInfo_->baseModel && isViewLoaded() && screenShotWidthHeightRatio_ > 0;
}

CGFloat ZUNGameViewController::swipeViewHeight() {
    if (!isViewLoaded() || !gameInfo_ || !gameInfo_->baseModel) return 100;
    if (!hasScreenshots()) return 0;
    const CGFloat W = screenWidth();
    if (gameInfo_->baseModel->orientation != 1 || screenShotWidthHeightRatio_ <= 0) return W * 0.75;
    return (W - 2 * sheet()->type3ItemLeftMargin()) / screenShotWidthHeightRatio_;
}

CGSize ZUNGameViewController::collectionViewCellSize() {
    if (!readyToShowAlbum()) return CGSizeMake(1, 1);
    const float h = std::floor(static_cast<float>(swipeViewHeight()));
    return CGSizeMake(h * screenShotWidthHeightRatio_, h);
}

void ZUNGameViewController::updateAlbumCollectionViewLayout() {
    const auto& css = sheet();
    screenShotsLayout_->setScrollDirection(UICollectionViewScrollDirectionHorizontal);
    const CGFloat margin = css->lengthOfGlobalLeftRightMargin();
    screenShotsLayout_->setSectionInset(UIEdgeInsetsMake(0, margin, 0, margin));
    screenShotsLayout_->setItemSize(collectionViewCellSize());
    screenShotsLayout_->setMinimumInteritemSpacing(css->swipeViewInnerMargin());
    screenShotsLayout_->setMinimumLineSpacing(css->swipeViewInnerMargin());
    const CGFloat height = swipeViewHeight();
    ConstraintBuilder::update(screenShotsCollectionView_,
                              [&](ConstraintMaker& make) { make.height().equalTo(height); });
}

void ZUNGameViewController::updateAlbumSwipeViewLayout() {
    const CGFloat height = swipeViewHeight();
    ConstraintBuilder::update(screenShotsSwipeView_, [&](ConstraintMaker& make) { make.height().equalTo(height); });
}

void ZUNGameViewController::reloadSwipeView() {
    const long count = static_cast<long>(screenShotsArray_.size());
    screenShotPageControl_->setNumberOfPages(count);
    screenShotPageControl_->setCurrentPage(0);
    screenShotsSwipeView_->setPagingAutoscroll(count >= 2 ? kSwipeViewPagingInterval : 0);
    screenShotPageControl_->setHidden(count < 2);
    setCurrentSwipeViewPage(0);
    const CGFloat width = screenShotPageControl_->intrinsicContentSize().width + screenWidth() * 42 / 720;
    ConstraintBuilder::update(screenShotPageControl_, [&](ConstraintMaker& make) { make.width().equalTo(width); });
    screenShotsSwipeView_->reloadData();
}

void ZUNGameViewController::setCurrentSwipeViewPage(long page) {
    if (screenShotPageControl_->currentPage() != page) screenShotPageControl_->setCurrentPage(page);
}

long ZUNGameViewController::numberOfItemsInSwipeView(SwipeView&) {
    return static_cast<long>(screenShotsArray_.size());
}

std::shared_ptr<UIView> ZUNGameViewController::swipeViewViewForItemAtIndex(SwipeView& swipeView, long index,
                                                                           std::shared_ptr<UIView> reusingView) {
    auto item = std::dynamic_pointer_cast<ZUNDiscoveryBannerImageSwipeViewCell>(reusingView);
    if (item) {
        item->zoomImageWithNewHeight(swipeView.bounds().size.height);
    } else {
        const CGSize size = swipeView.frame().size;
        item = std::make_shared<ZUNDiscoveryBannerImageSwipeViewCell>(size, size);
        item->setBackgroundColor(sheet()->gameDetailBackgroundColor());
    }
    addEntryControlInCell(item, item, index);
    return item;
}

void ZUNGameViewController::swipeViewCurrentItemIndexDidChange(SwipeView& swipeView) {
    setCurrentSwipeViewPage(swipeView.currentItemIndex());
}

void ZUNGameViewController::addEntryControlInCell(const std::shared_ptr<UIView>& cell,
                                                  const std::shared_ptr<UIView>& contentView, long index) {
    auto control = std::dynamic_pointer_cast<ZUNMediaEntryControl>(cell->viewWithTag(kMediaEntryControlTag));
    if (!control) {
        control = std::make_shared<ZUNMediaEntryControl>(contentView->bounds());
        control->setup();
        std::weak_ptr<ZUNGameViewController> weakSelf = self<ZUNGameViewController>();
        control->addTarget(
            self<NSObject>(),
            [weakSelf](const std::shared_ptr<UIControl>& sender) {
                if (auto page = weakSelf.lock())
                    page->touchMediaEntryControl(std::dynamic_pointer_cast<ZUNMediaEntryControl>(sender));
            },
            UIControlEventTouchUpInside, "media");
        control->setTag(kMediaEntryControlTag);
        contentView->addSubview(control);
        ConstraintBuilder::make(control, [&](ConstraintMaker& make) { make.edges().equalTo(contentView); });
    }
    control->setNote(std::string());
    if (index < 0 || static_cast<std::size_t>(index) >= screenShotsArray_.size()) return;
    if (index == 0 && hasVideo()) {
        control->setType(0);
        control->setImageURL(zun_URLOfText(screenShotsArray_[0]));
        return;
    }
    control->setType(1);
    const auto saved = savedImageDic_.find(index);
    if (saved != savedImageDic_.end() && saved->second) {
        control->setImage(saved->second);
    } else {
        control->setImageURL(zun_URLOfText(screenShotsArray_[static_cast<std::size_t>(index)]));
    }
}

void ZUNGameViewController::touchMediaEntryControl(const std::shared_ptr<ZUNMediaEntryControl>& control) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!control || !gameInfo_) return;
    long index = -1;
    if (isPortraitGame()) {
        for (const auto& cell : screenShotsCollectionView_->visibleCells()) {
            if (cell->viewWithTag(kMediaEntryControlTag) != control) continue;
            if (auto path = screenShotsCollectionView_->indexPathForCell(*cell)) index = path->item();
            break;
        }
    } else {
        index = screenShotPageControl_->currentPage();
    }
    if (index < 0) return;
    if (index == 0 && hasVideo()) {
        openVideoWithControl(control);
        return;
    }
    openAlbum(index - videoItemCount());
}

void ZUNGameViewController::openVideoWithControl(const std::shared_ptr<ZUNMediaEntryControl>&) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto game = gameInfo_ ? gameInfo_->baseModel : nullptr;
    if (!game) return;
    playerWrap_ = std::make_shared<ZUNPlayerWrap>();
    auto video = std::make_shared<ZUNVideoItem>();
    video->videoURL = game->videoURL;
    video->coverURL = game->videoCoverURL;
    auto item = playerWrap_->setupPlayerItemWithVideoItem(video);
    item->parentViewController = self<UIViewController>();
    item->defaultFullscreen = true;
    item->isLandscape = game->videoOrientation == 1;
    item->originFrame = isPortraitGame() ? windowFrameOfCollectionItem(0) : windowFrameOfSwipeView();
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
    if (albumIndex < 0 || !gameInfo_ || !gameInfo_->baseModel) return;
    ZUNWebImageModelPhotoBrowserViewController::Models models;
    for (const auto& address : gameInfo_->baseModel->albums) {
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
        if (page && shown) page->moveStripToBrowserIndex(shown->currentIndex());
    });
    browser->imageCompletedBlock = [weakSelf](const std::shared_ptr<UIImage>& image, long index) {
        auto page = weakSelf.lock();
        if (!page || !image || index < 0) return;
        page->savedImageDic_.emplace(index + page->videoItemCount(), image);
    };
    browser->presentedWithImageZoomTransitionFromViewController(self<UIViewController>(),
                                                                self<ZUNGameViewController>());
}

void ZUNGameViewController::moveStripToBrowserIndex(long browserIndex) {
    const long v = videoItemCount();
    const long d = browserIndex + v;
    if (isPortraitGame()) {
        const CGFloat w = screenShotsLayout_->itemSize().width;
        const CGFloat s = screenShotsLayout_->minimumInteritemSpacing();
        const long n = screenShotsCollectionView_->numberOfItemsInSection(0);
        if ((w + s) * static_cast<CGFloat>(n - browserIndex - v) > screenWidth()) {
            screenShotsCollectionView_->setContentOffset(CGPointMake(d * w + d * s, 0));
        } else if (n > 0) {
            screenShotsCollectionView_->scrollToItemAtIndexPath(NSIndexPath::indexPathForItem(n - 1, 0),
                                                                UICollectionViewScrollPositionLeft, false);
        }
        return;
    }
    screenShotsSwipeView_->scrollToItemAtIndex(d, 0);
}

long ZUNGameViewController::screenshotIndexForOffset(CGFloat x) {
    const CGFloat w = screenShotsLayout_->itemSize().width;
    const CGFloat s = screenShotsLayout_->minimumInteritemSpacing();
    const CGFloat L = screenShotsLayout_->sectionInset().left;
    const long n = screenShotsCollectionView_->numberOfItemsInSection(0);
    const CGFloat M = screenShotsCollectionView_->contentSize().width - screenShotsCollectionView_->bounds().size.width;
    long index = 0;
    if (x < w / 2 + L) {
        index = 0;
    } else if (x >= M - 1) {
        index = n - 1;
    } else {
        index = static_cast<long>((x - L - w / 2) / (w + s)) + 1;
    }
    return std::min(index, n);
}

CGFloat ZUNGameViewController::targetOffsetForIndex(long index) {
    const CGFloat w = screenShotsLayout_->itemSize().width;
    const CGFloat s = screenShotsLayout_->minimumInteritemSpacing();
    const long n = screenShotsCollectionView_->numberOfItemsInSection(0);
    const CGFloat M = screenShotsCollectionView_->contentSize().width - screenShotsCollectionView_->bounds().size.width;
    const CGFloat offset = index == n - 1 ? M : static_cast<CGFloat>(index) * (w + s);
    return std::min(offset, M);
}

void ZUNGameViewController::scrollViewWillEndDragging(UIScrollView& scrollView, CGPoint velocity,
                                                      CGPoint* targetContentOffset) {
    if (&scrollView != screenShotsCollectionView_.get() || !targetContentOffset) return;
    const long n = screenShotsCollectionView_->numberOfItemsInSection(0);
    const long T = screenshotIndexForOffset(targetContentOffset->x);
    const long K = screenshotIndexForOffset(scrollView.contentOffset().x);
    long index = T;
    if (T == K) index = velocity.x > 0 ? K + 1 : (velocity.x < 0 ? K - 1 : K);
    index = std::clamp(index, K - 1, K + 1);
    index = std::max<long>(std::min(index, n), 0);
    targetContentOffset->x = targetOffsetForIndex(index);
    screenshotsScrollTargetOffset_ = *targetContentOffset;
    if (index == 0) targetContentOffset->x += 0.1;
    if (index == n - 1) targetContentOffset->x -= 0.1;
}

void ZUNGameViewController::scrollViewDidEndDecelerating(UIScrollView& scrollView) {
    if (&scrollView != screenShotsCollectionView_.get()) return;
    if (screenshotsScrollTargetOffset_.x < 0) return;
    scrollView.setContentOffset(screenshotsScrollTargetOffset_);
    screenshotsScrollTargetOffset_.x = -1;
}

// MARK: Zoom transition source

std::shared_ptr<ZUNMediaEntryControl> ZUNGameViewController::entryControlOfItem(long item) const {
    auto cell = screenShotsCollectionView_->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(item, 0));
    return cell ? std::dynamic_pointer_cast<ZUNMediaEntryControl>(cell->viewWithTag(kMediaEntryControlTag)) : nullptr;
}

std::shared_ptr<ZUNMediaEntryControl> ZUNGameViewController::currentSwipeEntryControl() const {
    auto view = screenShotsSwipeView_->itemViewAtIndex(screenShotsSwipeView_->currentItemIndex());
    return view ? std::dynamic_pointer_cast<ZUNMediaEntryControl>(view->viewWithTag(kMediaEntryControlTag)) : nullptr;
}

CGRect ZUNGameViewController::windowFrameOfCollectionItem(long item) const {
    auto attributes =
        screenShotsCollectionView_->layoutAttributesForItemAtIndexPath(NSIndexPath::indexPathForItem(item, 0));
    return attributes ? windowFrameOfView(screenShotsCollectionView_, attributes->frame()) : CGRectZero;
}

CGRect ZUNGameViewController::windowFrameOfSwipeView() const {
    return windowFrameOfView(screenShotsSwipeView_, screenShotsSwipeView_->bounds());
}

std::shared_ptr<UIImage> ZUNGameViewController::imageZoomTransitionSourceImage() {
    auto control =
        isPortraitGame() ? entryControlOfItem(presentedImageIndex_ + videoItemCount()) : currentSwipeEntryControl();
    return control ? control->currentCoverImage() : nullptr;
}

CGRect ZUNGameViewController::imageZoomTransitionSourceImageFrame() {
    auto control =
        isPortraitGame() ? entryControlOfItem(presentedImageIndex_ + videoItemCount()) : currentSwipeEntryControl();
    return control ? windowFrameOfView(control, control->bounds()) : CGRectZero;
}

CGRect ZUNGameViewController::imageZoomTransitionSourceImageFrameForContext(const Json& context) {
    const Json index = context.is_object() ? context.value(kZoomTransitionIndexKey, Json(nullptr)) : Json(nullptr);
    const long i = gameZoomTransitionIndex(index);
    return isPortraitGame() ? windowFrameOfCollectionItem(i + videoItemCount()) : windowFrameOfSwipeView();
}

std::shared_ptr<UIImage> ZUNGameViewController::imageZoomTransitionSourceImageForContext(const Json& context) {
    const Json index = context.is_object() ? context.value(kZoomTransitionIndexKey, Json(nullptr)) : Json(nullptr);
    const long i = gameZoomTransitionIndex(index);
    auto control = isPortraitGame() ? entryControlOfItem(i + videoItemCount()) : currentSwipeEntryControl();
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
            [weakButton] {
                if (auto inner = weakButton.lock()) inner->reset();
            });
        return;
    }
    button->doActionRollingBackOnRefusal();
}

void ZUNGameViewController::touchShareBarButtonItem() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!gameInfo_) return;
    ZUNShare::shareWebPageWithShareData(gameInfo_->shareData, navigationController());
}

void ZUNGameViewController::touchDownloadGameButton() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto game = gameInfo_ ? gameInfo_->baseModel : nullptr;
    if (!game) return;
    if (game->downloaded()) {
        openGame();
    } else {
        downloadGame();
    }
}

void ZUNGameViewController::openGame() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto game = gameInfo_ ? gameInfo_->baseModel : nullptr;
    if (!game) return;
    const auto url = ZUNBaseGameModel::launchURLForScheme(game->scheme);
    auto application = UIApplication::sharedApplication();
    if (url && application->canOpenURL(*url)) application->openURL(*url);
}

void ZUNGameViewController::downloadGame() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto game = gameInfo_ ? gameInfo_->baseModel : nullptr;
    if (!game || !game->canDownload()) return;
    (void)ZUNWebPageServices::shared().showStoreProductOrSayNotAvailable(
        self<UIViewController>(), game->iTunesId ? Json(*game->iTunesId) : Json(), "event",
        "games: game page download");
}

void ZUNGameViewController::touchOpenZoneButton() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!gameInfo_ || !gameInfo_->baseModel) return;
    openZone();
}

void ZUNGameViewController::openZone() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto game = gameInfo_ ? gameInfo_->baseModel : nullptr;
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
