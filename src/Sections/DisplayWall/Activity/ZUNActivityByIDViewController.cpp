#include "Sections/DisplayWall/Activity/ZUNActivityByIDViewController.h"

#include <nlohmann/json.hpp>

#include "General/Additions/UIColor+QelEnhanced.h"
#include "General/Base/Asset/ZUNAPCAsset.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Controls/UIView+ZUNGradientMask.h"
#include "General/Lists/Loading/ZUNRingLoadingView.h"
#include "General/Media/ZUNImageProgressView.h"
#include "General/Navigation/UIViewController+ZUNScrollBehaviors.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "General/Router/ZUNAppEventLog.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/StyleSheets/Areas/ZUNDisplayWallStyleSheet.h"
#include "General/Web/WebPage/ZUNWebViewController.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/PlatformStoryboardRegistry.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UINavigationBar.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITableView.h"
#include "Sections/DisplayWall/Cells/ZUNDisplayTableViewCell.h"
#include "Sections/DisplayWall/Lists/ZUNDisplayWallTableViewController.h"
#include "Sections/DisplayWall/PastActivities/ZUNPastActivitiesTableViewController.h"
#include "Sections/Shared/DisplayWall/Model/ZUNDisplayWallModels.h"
#include "Sections/Shared/Media/ViewController/ZUNWebImageModelPhotoBrowserViewController.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNPhotoPicker.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

std::optional<std::string> activityEntryText(const Json& params, const char* key) {
    if (!params.is_object()) return std::nullopt;
    auto it = params.find(key);
    if (it == params.end()) return std::nullopt;
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number()) return it->dump();
    return std::nullopt;
}

bool activityEntryFlag(const Json& params, const char* key) {
    if (!params.is_object()) return false;
    auto it = params.find(key);
    if (it == params.end()) return false;
    if (it->is_boolean()) return it->get<bool>();
    if (it->is_number()) return it->get<double>() != 0;
    if (it->is_string()) return it->get<std::string>() == "true" || it->get<std::string>() == "1";
    return false;
}

}  // namespace

std::function<std::shared_ptr<UIViewController>(ZUNActivityByIDViewController::SendPhotoRequest)>&
ZUNActivityByIDViewController::sendPhotoScreenMaker() {
    static std::function<std::shared_ptr<UIViewController>(SendPhotoRequest)> maker;
    return maker;
}

void ZUNActivityByIDViewController::registerScreen() {
    ZUNScreenRegistry::registerScreen("ZUNActivityByIDViewController",
                                      [](const Json& params) -> std::shared_ptr<UIViewController> {
                                          auto page = std::make_shared<ZUNActivityByIDViewController>();
                                          page->setupWithEntry(params);
                                          return page;
                                      });
}

std::shared_ptr<ZUNActivityByIDViewController> ZUNActivityByIDViewController::initWithEntryParams(const Json& params) {
    auto page = std::make_shared<ZUNActivityByIDViewController>();
    page->setupWithEntry(params);
    page->commonSetup();
    return page;
}

ZUNActivityByIDViewController::ZUNActivityByIDViewController() = default;
ZUNActivityByIDViewController::~ZUNActivityByIDViewController() = default;

void ZUNActivityByIDViewController::setupWithEntry(const Json& params) {
    activityId = activityEntryText(params, "wall_id");
    gameId = activityEntryText(params, "game_id");
    isPresent = activityEntryFlag(params, "is_present");
    showOtherActivities = true;
}

void ZUNActivityByIDViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewDidLoad();
    setupData();
    setupView();
    setAutomaticallyAdjustsScrollViewInsets(false);
    activityTableVC_->tableView()->setClipsToBounds(false);
}

void ZUNActivityByIDViewController::setupData() {
    css_ = ZUNDisplayWallStyleSheet::currentStyleSheet();
    activityTableVC_ = std::make_shared<ZUNDisplayWallTableViewController>();
    auto list = activityTableVC_;
    list->activityId = activityId;
    list->isPresent = isPresent;
    list->setShareVC(self<UIViewController>());
    list->setOriginVC(originVC.lock());
    list->setOriginActivityModels(originActivityModels);
    std::weak_ptr<ZUNActivityByIDViewController> weak = self<ZUNActivityByIDViewController>();
    list->refreshGameId = [weak](const std::string& game) {
        auto page = weak.lock();
        if (!page || (page->gameId && !page->gameId->empty())) return;
        page->gameId = game;
        page->updateOtherActivitiesButton();
    };
    list->showTakePictureBlock = [weak](const Json& instruction) {
        auto page = weak.lock();
        if (!page) return;
        const auto type = activityEntryText(instruction, "type");
        if (type == "show") {
            page->showOrHideTakePictureButton(std::nullopt);
        } else if (type == "difference") {
            auto difference = instruction.find("difference");
            page->showOrHideTakePictureButton(difference != instruction.end() && difference->is_number()
                                                  ? std::optional<double>(difference->get<double>())
                                                  : std::nullopt);
        } else if (page->takePictureButton_) {
            page->takePictureButton_->setHidden(true);
        }
    };
    list->toRuleDetail = [weak] {
        auto page = weak.lock();
        if (!page) return;
        const auto& activity = page->activityTableVC_->activity();
        const auto url = activity ? activity->ruleUrl : std::nullopt;
        if (!url || url->empty()) {
            auto alert = std::make_shared<UIAlertView>(std::string("暂无详情"), std::nullopt, nullptr,
                                                       std::string("确定"), std::vector<std::string>{});
            alert->show();
            return;
        }
        auto web = ZUNWebViewController::init();
        web->setUrl(*url);
        web->setTitle(std::string("详情"));
        if (auto navigation = page->navigationController()) navigation->pushViewController(web, true);
    };
    list->showIndicator = [weak](bool show) {
        auto page = weak.lock();
        if (!page || !page->ringLoadingView_) return;
        page->ringLoadingView_->setHidden(!show);
        if (show) page->ringLoadingView_->startAnimation();
    };
    list->changeImageProgress = [weak](double y) {
        auto page = weak.lock();
        if (!page || !page->imageProgressView_) return;
        if (y >= 0) {
            page->imageProgressView_->setHidden(true);
            return;
        }
        page->imageProgressView_->setHidden(false);
        page->imageProgressView_->setProgress(-y / page->css_->refreshTriggerOffset());
    };
    list->addTopGradientBlock = [weak] {
        auto page = weak.lock();
        if (!page || page->gradientMaskView_) return;
        const CGFloat barHeight = page->css_->topBarHeight();
        page->gradientMaskView_ =
            std::make_shared<UIView>(CGRectMake(0, 0, UIScreen::mainScreen()->bounds().size.width, barHeight));
        page->gradientMaskView_->setUserInteractionEnabled(false);
        zun_addBlackHorizontalGradientLayerAtTop(page->gradientMaskView_, true, barHeight);
        page->view()->addSubview(page->gradientMaskView_);
    };
    addChildViewController(list);
}

void ZUNActivityByIDViewController::setupView() {
    const CGRect bounds = view()->bounds();
    const CGFloat barHeight = css_->topBarHeight();
    auto listView = activityTableVC_->view();
    listView->setFrame(CGRectMake(0, barHeight, bounds.size.width, bounds.size.height - barHeight));
    view()->addSubview(listView);
    view()->sendSubviewToBack(listView);
    activityTableVC_->didMoveToParentViewController(self<UIViewController>());

    const CGRect screen = UIScreen::mainScreen()->bounds();
    const CGFloat side = 60;  // addButtonWidthHeight
    takePictureButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    takePictureButton_->setFrame(
        CGRectMake((screen.size.width - side) * 0.5, screen.size.height - side - 15, side, side));
    takePictureButton_->setHidden(true);
    takePictureButton_->setBackgroundImage(UIImage::imageNamed("fab_add_normal"), UIControlStateNormal);
    takePictureButton_->setBackgroundImage(UIImage::imageNamed("fab_add_pressed"), UIControlStateHighlighted);
    std::weak_ptr<ZUNActivityByIDViewController> weak = self<ZUNActivityByIDViewController>();
    takePictureButton_->addTarget(nullptr, bindWeak(weak, &ZUNActivityByIDViewController::takePictureAction),
                                  UIControlEventTouchUpInside);
    view()->addSubview(takePictureButton_);

    // A page opened from an entry offers the game's other activities, once
    // its game is known (from the entry or from the loaded wall).
    if (showOtherActivities) {
        const CGSize size = CGSizeMake(80, 30);
        otherActivitiesButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
        otherActivitiesButton_->setFrame(CGRectMake(screen.size.width - size.width - 15,
                                                    screen.size.height - side / 2 - 15 - size.height / 2, size.width,
                                                    size.height));
        otherActivitiesButton_->setTitle(std::string(kOtherActivitiesTitle), UIControlStateNormal);
        otherActivitiesButton_->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
        otherActivitiesButton_->titleLabel()->setFont(UIFont::systemFontOfSize(14));
        otherActivitiesButton_->setBackgroundColor(colorWithHexString("#272C2F")->colorWithAlphaComponent(0.8));
        otherActivitiesButton_->layer()->setCornerRadius(size.height / 2);
        otherActivitiesButton_->addTarget(nullptr,
                                          bindWeak(weak, &ZUNActivityByIDViewController::toPastActivityTableView),
                                          UIControlEventTouchUpInside);
        view()->addSubview(otherActivitiesButton_);
        updateOtherActivitiesButton();
    }

    const CGFloat ring = css_->ringLoadingWH();
    ringLoadingView_ = std::make_shared<ZUNRingLoadingView>(CGRectMake(0, 0, ring, ring));
    ringLoadingView_->startAnimation();
    ringLoadingView_->setHidden(true);
    ringLoadingView_->setCircleWidth(css_->ringLoadingCircleWidth());
    ringLoadingView_->setCircleColor(css_->ringLoadingCircleColor());
    ringLoadingView_->setColorPercent(css_->ringLoadingColorPercent());
    ringLoadingView_->setIndicatorColor(css_->colorOfRedTint());
    view()->addSubview(ringLoadingView_);
    const CGFloat ringCentre =
        isPresent ? css_->ringLoadingTopMargin() + barHeight - ring : css_->ringLoadingTopMargin();
    ringLoadingView_->setCenter(CGPointMake(bounds.size.width / 2, ringCentre));

    imageProgressView_ = std::make_shared<ZUNImageProgressView>(
        CGRectMake(0, 0, css_->imageProgressWidth(), css_->imageProgressHeight()),
        UIImage::imageNamed("app_avatar_lite"), UIImage::imageNamed("app_avatar_lite_color"));
    imageProgressView_->setDirection(1);
    imageProgressView_->setHidden(true);
    view()->addSubview(imageProgressView_);
    const CGFloat progressCentre = isPresent ? css_->imageProgressTopMargin() + barHeight - css_->statusBarHeight()
                                             : css_->imageProgressTopMargin();
    imageProgressView_->setCenter(CGPointMake(bounds.size.width / 2, progressCentre));
}

void ZUNActivityByIDViewController::applyCustomNavigationBarStyle() {
    if (!activityTableVC_) return;
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    zun_setHideNavigationBarBehaviorWithScrollView(
        *this, activityTableVC_->tableView(), width * 2 / 3 - css_->topBarHeight(), 0, colorWithHexString("#272C2F"));
}

void ZUNActivityByIDViewController::showOrHideTakePictureButton(std::optional<double> difference) {
    if (isPastActivity || !takePictureButton_) return;
    takePictureButton_->setHidden(false);
    if (!difference) return;
    const CGRect bounds = view()->bounds();
    const CGFloat height = bounds.size.height;
    const CGFloat width = bounds.size.width;
    const CGFloat side = 60;
    const CGFloat y = takePictureButton_->frame().origin.y;
    auto button = takePictureButton_;
    if (*difference > 0 && y < height) {
        UIView::animateWithDuration(
            0.3, [button, width, height, side] { button->setCenter(CGPointMake(width / 2, height + side / 2)); });
    } else if (*difference < 0 && y >= height - css_->topBarHeight()) {
        UIView::animateWithDuration(
            0.2, [button, width, height, side] { button->setCenter(CGPointMake(width / 2, height - side / 2 - 15)); });
    }
}

void ZUNActivityByIDViewController::takePictureAction() {
    ZUN_ASSERT_MAIN_THREAD();
    auto login = ZUNLoginManager::manager();
    if (login->hasLogin()) {
        showPhotoPicker();
        return;
    }
    std::weak_ptr<ZUNActivityByIDViewController> weak = self<ZUNActivityByIDViewController>();
    login->presentLoginPopUpViewControllerFromViewController(
        self<UIViewController>(), bindWeak(weak, &ZUNActivityByIDViewController::showPhotoPicker), nullptr);
}

void ZUNActivityByIDViewController::showPhotoPicker() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!sendPhotoScreenMaker()) {
        ZUNAppEventLog::shared().notAvailable("event", "display wall: send photo", "no send-photo screen installed");
        ZUNProgressHUD::showErrorWithStatus(std::string("not available: send photo"));
        return;
    }
    std::weak_ptr<ZUNActivityByIDViewController> weak = self<ZUNActivityByIDViewController>();
    ZUNPhotoPicker::picker()->pickPhotoFromViewController(
        self<UIViewController>(), 1, [weak](const std::optional<std::vector<std::shared_ptr<ZUNAPCAsset>>>& assets) {
            auto page = weak.lock();
            if (!page || !assets || assets->empty() || !assets->front()) return;
            page->photoPicked(assets->front()->fullResolutionImage());
        });
}

void ZUNActivityByIDViewController::photoPicked(const std::shared_ptr<UIImage>& image) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!image || !sendPhotoScreenMaker()) return;
    SendPhotoRequest request;
    request.image = image;
    request.activity = activityTableVC_->activity();
    request.fromType = sendPhotoFrom;
    std::weak_ptr<ZUNActivityByIDViewController> weak = self<ZUNActivityByIDViewController>();
    request.sendAction = [weak](const std::string& desc, const std::vector<std::shared_ptr<UIImage>>& images,
                                const std::string& identifier, const std::string& wallId, const std::string& wallName,
                                std::int64_t wallEndTime) {
        auto page = weak.lock();
        if (!page || !page->activityTableVC_ || images.empty()) return;
        ZUNSendingPhotoRecord record;
        record.desc = desc;
        record.image = images.front();
        record.identifier = identifier;
        record.wallId = wallId;
        // A wall loaded without a name sends with an empty one.
        record.wallName = wallName;
        record.wallEndTime = wallEndTime;
        page->activityTableVC_->addSendingPhoto(record);
        page->activityTableVC_->tableView()->reloadData();
    };
    auto screen = sendPhotoScreenMaker()(request);
    if (!screen) return;
    auto navigation = ZUNUINavigationController::initWithRootViewController(screen);
    navigation->navigationBar()->setBarStyle(UIBarStyleBlack);
    navigation->navigationBar()->setTranslucent(true);
    presentViewController(navigation, true, nullptr);
}

void ZUNActivityByIDViewController::toPastActivityTableView() {
    const auto factory = PlatformStoryboardRegistry::sceneFactory(
        ZUNPastActivitiesTableViewController::kStoryboardName, ZUNPastActivitiesTableViewController::kSceneIdentifier);
    auto list = factory ? std::dynamic_pointer_cast<ZUNPastActivitiesTableViewController>(factory()) : nullptr;
    if (!list) {
        ZUNProgressHUD::showErrorWithStatus(std::string(kPastActivitiesNotAvailable));
        return;
    }
    list->fromActivityIdentifier = activityId;
    list->gameId = gameId;
    if (auto navigation = navigationController()) navigation->pushViewController(list, true);
}

void ZUNActivityByIDViewController::updateOtherActivitiesButton() {
    if (!otherActivitiesButton_) return;
    otherActivitiesButton_->setHidden(!gameId || gameId->empty());
}

void ZUNActivityByIDViewController::actionSheetClickedButtonAtIndex(const std::shared_ptr<UIActionSheet>&,
                                                                    long buttonIndex) {
    if (buttonIndex != 0) return;
    deleteOperatedPhoto();
}

void ZUNActivityByIDViewController::deleteOperatedPhoto() {
    ZUN_ASSERT_MAIN_THREAD();
    auto list = activityTableVC_;
    const auto wallId = list->activityIdForOperation();
    const auto photoId = list->idForOperation();
    if (!wallId || wallId->empty() || !photoId || photoId->empty()) {
        ZUNProgressHUD::showErrorWithStatus(std::string("删除图片失败"));
        return;
    }
    std::weak_ptr<ZUNActivityByIDViewController> weak = self<ZUNActivityByIDViewController>();
    const std::string deleted = *photoId;
    ZUNHTTPInterfaceManager::manager()->displayWallDeleteImageWithParameters(
        Json{{"wall_id", *wallId}, {"image_id", deleted}},
        [weak, deleted](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>&) {
            auto page = weak.lock();
            if (!page) return;
            auto table = page->activityTableVC_->tableView();
            page->activityTableVC_->removePhotoWithIdentifier(deleted);
            for (const auto& visible : table->visibleCells()) {
                auto cell = std::dynamic_pointer_cast<ZUNDisplayTableViewCell>(visible);
                if (!cell) continue;
                if (auto path = table->indexPathForCell(*cell)) cell->setRow(static_cast<std::uint64_t>(path->row));
            }
            auto navigation = page->navigationController();
            if (!navigation) return;
            if (std::dynamic_pointer_cast<ZUNWebImageModelPhotoBrowserViewController>(
                    navigation->topViewController())) {
                navigation->popToViewController(page, true);
            }
            const auto& stack = navigation->viewControllers();
            for (std::size_t i = stack.size(); i-- > 0;) {
                if (stack[i] != page) continue;
                if (i > 0) {
                    if (auto uploads = std::dynamic_pointer_cast<ZUNDisplayWallPhotoDeleting>(stack[i - 1])) {
                        uploads->deleteRowAndDataWithImageId(deleted);
                    }
                }
                break;
            }
        },
        [](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>& failure) {
            ZUNProgressHUD::showErrorWithStatus(failure ? failure->message() : std::nullopt);
        });
}
