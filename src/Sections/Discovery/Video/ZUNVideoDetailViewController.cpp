#include "Sections/Discovery/Video/ZUNVideoDetailViewController.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "General/Additions/UIColor+QelEnhanced.h"
#include "General/Base/Database/ZUNObjectViewCountDatabase.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Controls/ZUNCycleLikeButton.h"
#include "General/Controls/ZUNDateManager.h"
#include "General/Controls/ZUNLikeButton.h"
#include "General/Controls/ZUNViewCountView.h"
#include "General/Navigation/UIViewController+ZUNJumpBackNavigationNote.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSStringUnicode.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationBar.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/Discovery/Video/ZUNVideoDetailInfoView.h"
#include "Sections/Discovery/Video/ZUNVideoItemMapping.h"
#include "Sections/Shared/Comments/ViewController/ZUNCommentViewController.h"
#include "Sections/Shared/Discovery/Model/ZUNNewsModelKinds.h"
#include "Sections/Shared/Media/Model/ZUNObjectViewCountDatabase+Video.h"
#include "Sections/Shared/Media/Model/ZUNVideoItem.h"
#include "Sections/Shared/Media/Player/ZUNMPViewController.h"
#include "Sections/Shared/Media/Player/ZUNPlayerWrap.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

CGFloat screenWidth() {
    return UIScreen::mainScreen()->bounds().size.width;
}

// The first `units` UTF-16 units of a text, never splitting a character
// made of two units.
std::string prefixOfUTF16Units(const std::string& text, NSUInteger units) {
    NSRange range = rangeOfComposedCharacterSequenceAtIndex(text, units);
    NSUInteger end = units;
    if (range.location != NSNotFound && range.location < units) end = range.location;
    return substringWithRange(text, NSMakeRange(0, end)).value_or(std::string());
}

}  // namespace

std::shared_ptr<ZUNVideoDetailViewController> ZUNVideoDetailViewController::initWithEntryParams(const Json& params) {
    std::optional<std::string> videoId;
    if (params.is_object()) {
        const auto found = params.find("video_id");
        if (found != params.end() && found->is_string()) videoId = found->get<std::string>();
    }
    auto page = initWithVideoId(videoId);
    if (page) page->entryParams = params;
    return page;
}

std::shared_ptr<ZUNVideoDetailViewController> ZUNVideoDetailViewController::initWithVideoId(
    const std::optional<std::string>& videoId) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!videoId || videoId->empty()) return nullptr;
    auto page = std::make_shared<ZUNVideoDetailViewController>(PassKey<ZUNVideoDetailViewController>());
    page->videoId_ = *videoId;
    ZUNObjectViewCountDatabase::database()->increaseViewCountForObject(*videoId, "video",
                                                                       ZUNObjectViewCountDatabase::Increase{1});
    setZun_jumpBackNavigationNote(*page, std::string(kJumpBackNote));
    return page;
}

ZUNVideoDetailViewController::ZUNVideoDetailViewController(PassKey<ZUNVideoDetailViewController>) {}

ZUNVideoDetailViewController::~ZUNVideoDetailViewController() {
    if (playerWrap_ && hiddenStatusBarObservation_) playerWrap_->removeObserver(hiddenStatusBarObservation_);
}

std::uint8_t ZUNVideoDetailViewController::preferredNavigationBarStyle() const {
    return ZUNNavigationBarStyleTransparent;
}

bool ZUNVideoDetailViewController::prefersStatusBarHidden() const {
    return playerWrap_ ? playerWrap_->hiddenStatusBar() : false;
}

CGFloat ZUNVideoDetailViewController::getPlayerViewHeight() {
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    CGFloat height = screen.width * 9 / 16;
    if (screen.height <= 480) height -= 15;
    return height;
}

CGFloat ZUNVideoDetailViewController::getTitleHeight(const std::optional<std::string>& text) {
    return ZUNNewsModelGridTitleLabelHeight(text);
}

CGFloat ZUNVideoDetailViewController::infoViewHeightForTitle(const std::optional<std::string>& title) {
    const CGFloat W = screenWidth();
    if (title && !title->empty()) return getTitleHeight(title) + W * 185 / 720 + 60;
    return W * 177 / 720 + 60;
}

std::string ZUNVideoDetailViewController::sourceLineText(const std::optional<std::string>& source,
                                                         std::int64_t publishTime) {
    const std::string time = ZUNDateManager::manager()->serverTimeToDetailDisplayString(publishTime, true);
    if (!source || source->empty()) return time;
    std::string line = "来自 " + *source;
    if (utf16Length(line) >= 18) line = prefixOfUTF16Units(line, 17) + "...";
    return line + "  " + time;
}

void ZUNVideoDetailViewController::viewDidLoad() {
    ZUNUIViewController::viewDidLoad();
    view()->setBackgroundColor(colorWithHex(0x1A1E26));
    setupInfoAndCommentListView();
    loadData();
    addStatusBarView();
    if (ZUNLoginManager::manager()->hasLogin()) updateLikeButtonWithId(videoId_);
    std::weak_ptr<ZUNVideoDetailViewController> weakSelf = self<ZUNVideoDetailViewController>();
    dispatch_async(dispatch_get_main_queue(), bindWeak(weakSelf, &ZUNVideoDetailViewController::setupPlayer));
    view()->bringSubviewToFront(commentViewController_->view());
}

void ZUNVideoDetailViewController::setupPlayer() {
    const CGFloat W = screenWidth();
    playerWrap_ = ZUNPlayerWrap::initWithFrame(CGRectMake(0, kStatusBarViewHeight, W, getPlayerViewHeight()),
                                               self<UIViewController>());
    if (auto bar = ownedNavigationBar(*this)) view()->bringSubviewToFront(bar);
    playWithVideoItem(videoItem_);
    setupLoadingView();
    view()->bringSubviewToFront(commentViewController_->view());
    // Full screen hides the page's own bar (and the status bar).
    std::weak_ptr<ZUNVideoDetailViewController> weakSelf = self<ZUNVideoDetailViewController>();
    hiddenStatusBarObservation_ = playerWrap_->addObserver(
        weakSelf, "hiddenStatusBar", NSKeyValueObservingOptionNew | NSKeyValueObservingOptionInitial,
        [weakSelf](const PlatformObservedChange& change) {
            auto page = weakSelf.lock();
            const bool* hidden = change.newAs<bool>();
            if (!page || !hidden) return;
            if (auto bar = ownedNavigationBar(*page)) bar->setHidden(*hidden);
            page->setNeedsStatusBarAppearanceUpdate();
        });
}

void ZUNVideoDetailViewController::setupInfoAndCommentListView() {
    const CGFloat W = screenWidth();
    infoView_ = ZUNVideoDetailInfoView::initWithFrame(CGRectMake(0, 0, W, W * 220 / 720 + 60));
    infoView_->likeButton()->setAnimationContainerView(infoView_);
    infoView_->setClipsToBounds(true);
    std::weak_ptr<ZUNVideoDetailViewController> weakSelf = self<ZUNVideoDetailViewController>();
    // The inner button's taps come here (through the round button).
    infoView_->likeButton()->setLikeButtonAction(bindWeak(weakSelf, &ZUNVideoDetailViewController::like));

    commentViewController_ = std::make_shared<ZUNCommentViewController>();
    addChildViewController(commentViewController_);
    view()->addSubview(commentViewController_->view());
    commentViewController_->didMoveToParentViewController(self<UIViewController>());
    const CGFloat top = getPlayerViewHeight() + kStatusBarViewHeight;
    ConstraintBuilder::make(commentViewController_->view(), [this, top](ConstraintMaker& make) {
        make.leading().trailing().bottom().equalTo(view());
        make.top().equalTo(view()).offset(top);
    });
    commentViewController_->setContentTableViewHeader(infoView_);
}

void ZUNVideoDetailViewController::addStatusBarView() {
    statusBarView_ = std::make_shared<UIView>(CGRectMake(0, 0, screenWidth(), kStatusBarViewHeight));
    statusBarView_->setBackgroundColor(UIColor::blackColor());
    view()->addSubview(statusBarView_);
}

void ZUNVideoDetailViewController::setupLoadingView() {
    if (loadingView_) {
        commentViewController_->view()->bringSubviewToFront(loadingView_);
        return;
    }
    auto container = commentViewController_->view();
    loadingView_ = ZUNLoadingView::initWithFrame(
        container->bounds(), container, std::weak_ptr<ZUNLoadingViewDelegate>(self<ZUNVideoDetailViewController>()));
    ConstraintBuilder::make(loadingView_, [container](ConstraintMaker& make) { make.edges().equalTo(container); });
}

void ZUNVideoDetailViewController::viewWillDisappear(bool animated) {
    ZUNUIViewController::viewWillDisappear(animated);
    if (playerWrap_) playerWrap_->pause();
}

void ZUNVideoDetailViewController::loadingViewDidTap(ZUNLoadingView& view) {
    if (&view != loadingView_.get()) return;
    loadData();
}

void ZUNVideoDetailViewController::playWithVideoItem(const std::shared_ptr<ZUNVideoItem>& item) {
    if (!playerWrap_) return;
    auto playItem = playerWrap_->setupPlayerItemWithVideoItem(item);
    if (const auto& player = playerWrap_->playerViewController()) player->playWithItem(playItem);
}

void ZUNVideoDetailViewController::loadData() {
    ZUN_ASSERT_MAIN_THREAD();
    // The placeholder exists before the first request starts, so the loading
    // and failed states always have a view to show in.
    setupLoadingView();
    std::weak_ptr<ZUNVideoDetailViewController> weakSelf = self<ZUNVideoDetailViewController>();
    auto manager = ZUNHTTPInterfaceManager::manager();
    manager->loadingStart = [weakSelf] {
        if (auto page = weakSelf.lock()) page->loadingView_->showAnimated(true, nullptr);
    };
    manager->loadingEnd = [weakSelf] {
        if (auto page = weakSelf.lock()) page->loadingView_->hide();
    };
    manager->videoDetailWithVideoId(
        videoId_,
        [weakSelf](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            auto page = weakSelf.lock();
            if (!page) return;
            auto item = response ? ZUNVideoItemFromJSON((*response)["video"]) : nullptr;
            if (!item) {
                page->loadingView_->failed();
                return;
            }
            updateForVideoItems(*ZUNObjectViewCountDatabase::database(), {item})->subscribeCompleted([page, item] {
                // An answer from the URL cache runs no loading hooks: a failed
                // state left from before must not stay over the video.
                page->loadingView_->hide();
                page->videoItem_ = item;
                page->playWithVideoItem(item);
                page->showVideoInfo(item);
                page->commentViewController_->setObjId(page->videoId_, kCommentTargetType);
            });
        },
        [weakSelf](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>&) {
            if (auto page = weakSelf.lock()) page->loadingView_->failed();
        });
}

void ZUNVideoDetailViewController::showVideoInfo(const std::shared_ptr<ZUNVideoItem>& item) {
    if (!item || !infoView_) return;
    infoView_->titleLabel()->setText(item->name);
    setZun_jumpBackNavigationNote(*this, item->name);
    const CGFloat W = screenWidth();
    infoView_->setFrame(CGRectMake(0, 0, W, infoViewHeightForTitle(item->name)));
    commentViewController_->setContentTableViewHeader(infoView_);
    infoView_->viewCountView()->setViewCount(
        static_cast<std::uint64_t>(std::max<std::int64_t>(0, JsonNumber::integerValue(item->watchedCount))));
    // The whole 64-bit time: a time past 2038 must not wrap.
    infoView_->sourceLabel()->setText(sourceLineText(item->source, JsonNumber::integerValue(item->publishDate)));
    updateLikeButtonWithId(item->videoId.value_or(std::string()));
}

void ZUNVideoDetailViewController::updateLikeButtonWithId(const std::string& identifier) {
    if (identifier.empty()) return;
    std::weak_ptr<ZUNVideoDetailViewController> weakSelf = self<ZUNVideoDetailViewController>();
    ZUNHTTPInterfaceManager::manager()->queryLikeWithIdentify(
        identifier,
        [weakSelf](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            auto page = weakSelf.lock();
            if (!page || !response || !page->infoView_) return;
            const Json haveLiked = (*response)["have_liked"];
            if (!JsonNumber::isNumber(haveLiked)) return;
            const auto& round = page->infoView_->likeButton();
            const auto& button = round->button();
            button->setLiked(JsonNumber::boolValue(haveLiked));
            button->setCount(
                static_cast<std::uint64_t>(std::max<std::int64_t>(0, JsonNumber::integerValue((*response)["count"]))));
            round->setType(kLikeType);
            round->setIdentifier(page->videoId_);
        },
        [](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>&) {});
}

void ZUNVideoDetailViewController::like() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!infoView_) return;
    auto button = infoView_->likeButton()->button();
    if (!button) return;
    std::weak_ptr<ZUNVideoDetailViewController> weakSelf = self<ZUNVideoDetailViewController>();
    std::weak_ptr<ZUNLikeButton> weakButton = button;
    if (!ZUNLoginManager::manager()->hasLogin()) {
        ZUNLoginManager::manager()->presentLoginPopUpViewControllerFromViewController(
            self<UIViewController>(), bindWeak(weakSelf, &ZUNVideoDetailViewController::like),
            bindWeak(weakButton, &ZUNLikeButton::reset));
        return;
    }
    button->doActionRollingBackOnRefusal();
}
