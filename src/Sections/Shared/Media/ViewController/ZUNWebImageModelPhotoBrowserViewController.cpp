#include "Sections/Shared/Media/ViewController/ZUNWebImageModelPhotoBrowserViewController.h"

#include <algorithm>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "General/Account/ZUNReportTableViewController.h"
#include "General/Analytics/FlurryWrapper.h"
#include "General/Analytics/GaugewellWrapper.h"
#include "General/Base/Database/ZUNObjectViewCountDatabase.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Controls/ZUNActionSheet.h"
#include "General/Controls/ZUNBookmarkButton.h"
#include "General/Controls/ZUNExpandableLabelView.h"
#include "General/Controls/ZUNLikeButton.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "General/Router/ZUNAppEventLog.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "General/Web/Share/ZUNShare.h"
#include "General/Web/Share/ZUNShareWebPageModel.h"
#include "General/Web/WebPage/ZUNWebPageServices.h"
#include "Platform/CoreText/NSAttributeValue.h"
#include "Platform/CoreText/NSMutableAttributedString.h"
#include "Platform/CoreText/NSParagraphStyle.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIViewControllerPreviewing.h"
#include "Sections/Shared/Media/Model/ZUNWebImageModelBrowsable.h"
#include "Sections/Shared/Media/Model/ZUNWebImagePrefetcher.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

// Runs act at once for a logged-in user, else after the login pop-up's
// login; a closed pop-up runs cancelled instead.
void photoBrowserRunLoggedIn(const std::shared_ptr<UIViewController>& from, const std::function<void()>& act,
                             std::function<void()> cancelled) {
    auto login = ZUNLoginManager::manager();
    if (login->hasLogin()) {
        act();
        return;
    }
    login->presentLoginPopUpViewControllerFromViewController(
        from, [act](const std::shared_ptr<ZUNLoginUser>&, const std::shared_ptr<ZUNLoginUser>&) { act(); },
        std::move(cancelled));
}

std::optional<std::string> albumNonEmptyText(const Json& params, const char* key) {
    if (!params.is_object()) return std::nullopt;
    auto found = params.find(key);
    if (found == params.end() || !found->is_string()) return std::nullopt;
    std::string text = found->get<std::string>();
    if (text.empty()) return std::nullopt;
    return text;
}

ZUNPhotoBrowserViewController::Photos albumBrowsables(
    const ZUNWebImageModelPhotoBrowserViewController::Models& models) {
    ZUNPhotoBrowserViewController::Photos photos;
    for (const auto& model : models) photos.push_back(ZUNWebImageModelBrowsable::initWithModel(model));
    return photos;
}

Json albumValue(const Json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    auto found = object.find(key);
    return found == object.end() ? Json() : *found;
}

constexpr double kAlbumBarHeight = 44;

// In the bar's place while the launch has installed no operation bar.
class AlbumOperationBarNotAvailable : public ZUNAlbumOperationBar {
public:
    explicit AlbumOperationBarNotAvailable(CGRect frame) : view_(std::make_shared<UIView>(frame)) {
        auto label = std::make_shared<UILabel>(CGRectMake(0, 0, frame.size.width, frame.size.height));
        label->setText(std::string(ZUNAlbumOperationBarNotAvailable));
        label->setTextColor(UIColor::whiteColor());
        label->setTextAlignment(NSTextAlignmentCenter);
        view_->addSubview(label);
    }
    std::shared_ptr<UIView> view() const override { return view_; }
    void updateData(const ZUNAlbumOperationState&) override {}

private:
    std::shared_ptr<UIView> view_;
};

}  // namespace

ZUNAlbumOperationBarServices& ZUNAlbumOperationBarServices::shared() {
    static ZUNAlbumOperationBarServices services;
    return services;
}

ZUNWebImageModelPhotoBrowserViewController::ZUNWebImageModelPhotoBrowserViewController(
    PassKey<ZUNWebImageModelPhotoBrowserViewController>, Models models, long startIndex, Json entryParams)
    : ZUNPhotoBrowserViewController(albumBrowsables(models), startIndex),
      models_(std::move(models)),
      articleEntryParams_(std::move(entryParams)) {}

std::shared_ptr<ZUNWebImageModelPhotoBrowserViewController> ZUNWebImageModelPhotoBrowserViewController::initWithModels(
    Models models, long startIndex) {
    ZUN_ASSERT_MAIN_THREAD();
    return std::make_shared<ZUNWebImageModelPhotoBrowserViewController>(
        PassKey<ZUNWebImageModelPhotoBrowserViewController>(), std::move(models), startIndex, Json());
}

std::shared_ptr<ZUNWebImageModelPhotoBrowserViewController>
ZUNWebImageModelPhotoBrowserViewController::initWithEntryParams(const Json& params) {
    if (!params.is_object()) return nullptr;
    auto images = params.find("images");
    if (images == params.end()) return nullptr;
    auto models = ZUNWebImageModel::modelsFromImageRecords(*images);
    if (models.empty()) return nullptr;
    auto browser = std::make_shared<ZUNWebImageModelPhotoBrowserViewController>(
        PassKey<ZUNWebImageModelPhotoBrowserViewController>(), std::move(models), 0, params);
    browser->entryParams = params;
    return browser;
}

std::optional<std::string> ZUNWebImageModelPhotoBrowserViewController::articleId() const {
    ZUN_ASSERT_MAIN_THREAD();
    return albumNonEmptyText(articleEntryParams_, "album_id");
}

std::optional<std::string> ZUNWebImageModelPhotoBrowserViewController::defaultDesc() const {
    ZUN_ASSERT_MAIN_THREAD();
    if (defaultDesc_ && !defaultDesc_->empty()) return defaultDesc_;
    return albumNonEmptyText(articleEntryParams_, "desc");
}

void ZUNWebImageModelPhotoBrowserViewController::viewDidLoad() {
    ZUNPhotoBrowserViewController::viewDidLoad();
    auto root = view();
    CGRect bounds = root->bounds();
    labelViewShadowView_ = std::make_shared<UIImageView>(UIImage::imageNamed("shade_bg"));
    root->addSubview(labelViewShadowView_);
    labelView_ = ZUNExpandableLabelView::initWithFrame(CGRectMake(0, 0, bounds.size.width, 32));
    labelView_->setBackgroundColor(UIColor::clearColor());
    labelView_->setTapToContract(true);
    labelView_->setCompressWhenCollapsed(false);
    labelView_->label()->setBackgroundColor(UIColor::clearColor());
    root->addSubview(labelView_);
    createComponentsForOperationView();
    ZUNShare::initShare();
    if (auto album = articleId()) {
        ZUNHTTPInterfaceManager::manager()->articleVisited(*album);
        ZUNObjectViewCountDatabase::database()->increaseViewCountForObject(*album, "album",
                                                                           ZUNObjectViewCountDatabase::Increase{1});
        checkUserData();
    }
    updateDescription();
}

double ZUNWebImageModelPhotoBrowserViewController::barHeight() const {
    return bottomOperationView_ && !bottomOperationView_->view()->isHidden() ? kAlbumBarHeight : 0;
}

std::shared_ptr<ZUNShareWebPageModel> ZUNWebImageModelPhotoBrowserViewController::shareData() const {
    const Json data = albumValue(albumValue(articleEntryParams_, "state"), "share_data");
    if (!data.is_object()) return nullptr;
    return ZUNShareWebPageModel::modelWithDictionary(data);
}

void ZUNWebImageModelPhotoBrowserViewController::createComponentsForOperationView() {
    if (!articleEntryParams_.is_object()) return;
    const Json state = albumValue(articleEntryParams_, "state");
    operationState_.commentCount = JsonNumber::integerValue(albumValue(state, "comment_count"));
    operationState_.likeCount = JsonNumber::integerValue(albumValue(state, "like_count"));
    operationState_.liked = JsonNumber::boolValue(albumValue(state, "liked"));
    operationState_.identifier = articleId();
    const Json targetType = albumValue(state, "target_type");
    if (targetType.is_string()) operationState_.targetType = targetType.get<std::string>();

    std::weak_ptr<ZUNWebImageModelPhotoBrowserViewController> weak = self<ZUNWebImageModelPhotoBrowserViewController>();
    using Action = void (ZUNWebImageModelPhotoBrowserViewController::*)(const std::shared_ptr<UIButton>&);
    struct Kind {
        const char* flag;
        const char* type;
        const ZUNAlbumOperationBar::ButtonBlock& custom;
        Action builtIn;
    };
    const Kind kinds[] = {
        {"commentable", "comment", stateBlocks_.commentBlock,
         &ZUNWebImageModelPhotoBrowserViewController::commentButtonTapped},
        {"bookmarkable", "bookmark", stateBlocks_.bookmarkBlock,
         &ZUNWebImageModelPhotoBrowserViewController::bookmarkButtonTapped},
        {"likeable", "like", stateBlocks_.likeBlock, &ZUNWebImageModelPhotoBrowserViewController::likeButtonTapped},
        {"shareable", "share", stateBlocks_.shareBlock, &ZUNWebImageModelPhotoBrowserViewController::shareButtonTapped},
    };
    std::vector<ZUNAlbumOperationBar::ButtonBlock> blocks;
    operationTypes_.clear();
    for (const auto& kind : kinds) {
        if (!JsonNumber::boolValue(albumValue(state, kind.flag))) continue;
        operationTypes_.push_back(kind.type);
        if (kind.custom) {
            blocks.push_back(kind.custom);
        } else {
            const Action action = kind.builtIn;
            blocks.push_back([weak, action](const std::shared_ptr<UIButton>& button) {
                if (auto browser = weak.lock()) (browser.get()->*action)(button);
            });
        }
    }
    std::vector<bool> enabled;
    const Json flags = albumValue(state, "button_enable");
    if (flags.is_array()) {
        for (const auto& flag : flags) enabled.push_back(JsonNumber::boolValue(flag));
    } else {
        enabled.assign(operationTypes_.size(), true);
    }

    const CGRect bounds = view()->bounds();
    const CGRect frame = CGRectMake(0, bounds.size.height - kAlbumBarHeight, bounds.size.width, kAlbumBarHeight);
    const auto& maker = ZUNAlbumOperationBarServices::shared().makeOperationBar;
    bottomOperationView_ = maker ? maker(frame, operationState_, operationTypes_, std::move(blocks), enabled, 1)
                                 : std::make_shared<AlbumOperationBarNotAvailable>(frame);
    if (!bottomOperationView_) return;
    auto bar = bottomOperationView_->view();
    if (operationTypes_.empty()) {
        bar->setHidden(true);
        bar->setFrame(CGRectMake(0, bounds.size.height, bounds.size.width, kAlbumBarHeight));
    }
    bar->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleTopMargin);
    view()->addSubview(bar);
}

void ZUNWebImageModelPhotoBrowserViewController::updateOperationState(
    const std::function<void(ZUNAlbumOperationState&)>& change) {
    change(operationState_);
    if (bottomOperationView_) bottomOperationView_->updateData(operationState_);
}

void ZUNWebImageModelPhotoBrowserViewController::checkUserData() {
    const auto album = articleId();
    if (!album || !ZUNLoginManager::manager()->hasLogin()) return;
    std::weak_ptr<ZUNWebImageModelPhotoBrowserViewController> weak = self<ZUNWebImageModelPhotoBrowserViewController>();
    ZUNHTTPInterfaceManager::manager()->queryBookmarkWithIdentify(
        *album,
        [weak](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            auto browser = weak.lock();
            if (!browser || !response) return;
            const Json have = albumValue(response->responseObject(), "have_bookmarked");
            if (!JsonNumber::isNumber(have)) return;
            browser->updateOperationState(
                [&](ZUNAlbumOperationState& state) { state.bookmarked = JsonNumber::boolValue(have); });
        },
        nullptr);
    ZUNHTTPInterfaceManager::manager()->queryLikeWithIdentify(
        *album,
        [weak](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            auto browser = weak.lock();
            if (!browser || !response) return;
            const Json have = albumValue(response->responseObject(), "have_liked");
            const Json count = albumValue(response->responseObject(), "count");
            browser->updateOperationState([&](ZUNAlbumOperationState& state) {
                if (JsonNumber::isNumber(have)) state.liked = JsonNumber::boolValue(have);
                if (JsonNumber::isNumber(count)) state.likeCount = JsonNumber::integerValue(count);
            });
        },
        nullptr);
}

void ZUNWebImageModelPhotoBrowserViewController::commentButtonTapped(const std::shared_ptr<UIButton>&) {
    const auto& make = ZUNWebPageServices::shared().makeCommentList;
    auto list = make ? make() : nullptr;
    auto comments = list ? list->viewController() : nullptr;
    if (!comments) {
        ZUNAppEventLog::shared().notAvailable("event", "album: comments", "comment list");
        ZUNProgressHUD::showErrorWithStatus("not available: comment list");
        return;
    }
    const Json state = albumValue(articleEntryParams_, "state");
    const Json withImage = albumValue(state, "comment_with_image_enabled");
    if (JsonNumber::isNumber(withImage)) list->setCanSendImage(JsonNumber::boolValue(withImage));
    const Json portrait = albumValue(state, "comment_image_portrait");
    if (JsonNumber::isNumber(portrait)) list->setPresentImageWithImageZoomTransition(!JsonNumber::boolValue(portrait));
    list->setObjId(Json(operationState_.identifier.value_or("")), Json(operationState_.targetType.value_or("")));
    std::weak_ptr<ZUNWebImageModelPhotoBrowserViewController> weak = self<ZUNWebImageModelPhotoBrowserViewController>();
    std::weak_ptr<ZUNWebPageCommentList> weakList = list;
    list->setTotalCommentCountChangedBlock([weak, weakList] {
        auto browser = weak.lock();
        auto area = weakList.lock();
        if (!browser || !area) return;
        const auto count = static_cast<std::int64_t>(area->totalCommentCount());
        browser->updateOperationState([count](ZUNAlbumOperationState& state) { state.commentCount = count; });
    });
    commentList_ = list;
    if (auto navigation = navigationController()) navigation->pushViewController(comments, true);
}

void ZUNWebImageModelPhotoBrowserViewController::bookmarkButtonTapped(const std::shared_ptr<UIButton>& button) {
    auto bookmark = std::dynamic_pointer_cast<ZUNBookmarkButton>(button);
    if (!bookmark) return;
    bookmark->setAnimationContainerView(view());
    if (!operationState_.identifier) return;
    std::weak_ptr<ZUNWebImageModelPhotoBrowserViewController> weak = self<ZUNWebImageModelPhotoBrowserViewController>();
    auto act = [weak, bookmark] {
        auto browser = weak.lock();
        if (!browser) return;
        bookmark->doAction();
        browser->updateOperationState(
            [&](ZUNAlbumOperationState& state) { state.bookmarked = bookmark->bookmarked(); });
    };
    photoBrowserRunLoggedIn(self<UIViewController>(), act, [bookmark] { bookmark->reset(); });
}

void ZUNWebImageModelPhotoBrowserViewController::likeButtonTapped(const std::shared_ptr<UIButton>& button) {
    auto like = std::dynamic_pointer_cast<ZUNLikeButton>(button);
    if (!like) return;
    like->setAnimationContainerView(view());
    if (!operationState_.identifier) return;
    std::weak_ptr<ZUNWebImageModelPhotoBrowserViewController> weak = self<ZUNWebImageModelPhotoBrowserViewController>();
    auto act = [weak, like] {
        if (!weak.lock()) return;
        like->doActionWithCompletion(
            [weak, like](bool, bool accepted, const std::shared_ptr<ZUNHTTPInterfaceResponseObject>& response) {
                auto browser = weak.lock();
                if (accepted || !browser) return;
                // Refused: back to the state before the tap.
                const bool limited = response && response->status() == kZUNLikeDeviceLimitReachedStatus;
                browser->updateOperationState([limited](ZUNAlbumOperationState& state) {
                    state.liked = !state.liked;
                    state.likeCount = std::max<std::int64_t>(0, state.likeCount + (state.liked ? 1 : -1));
                    state.canNotBeLiked = limited;
                });
                const auto& state = browser->operationState();
                like->setLiked(state.liked);
                like->setCount(static_cast<std::uint64_t>(state.likeCount));
                like->setEnabled(!state.canNotBeLiked);
            });
        if (auto browser = weak.lock()) {
            browser->updateOperationState([&](ZUNAlbumOperationState& state) {
                state.liked = like->liked();
                state.likeCount = static_cast<std::int64_t>(like->count());
            });
        }
    };
    photoBrowserRunLoggedIn(self<UIViewController>(), act, [like] { like->reset(); });
}

void ZUNWebImageModelPhotoBrowserViewController::shareButtonTapped(const std::shared_ptr<UIButton>&) {
    if (auto data = shareData())
        ZUNShare::shareWebPageWithShareData(data, self<ZUNWebImageModelPhotoBrowserViewController>());
}

void ZUNWebImageModelPhotoBrowserViewController::customizeLongPressActionSheet(ZUNActionSheet& sheet) {
    ZUNPhotoBrowserViewController::customizeLongPressActionSheet(sheet);
    if (!articleEntryParams_.is_object() || !isNeedReport_) return;
    std::weak_ptr<ZUNWebImageModelPhotoBrowserViewController> weak = self<ZUNWebImageModelPhotoBrowserViewController>();
    sheet.addButtonWithStyle(2, "举报", bindWeak(weak, &ZUNWebImageModelPhotoBrowserViewController::reportImage));
}

void ZUNWebImageModelPhotoBrowserViewController::reportImage() {
    std::weak_ptr<ZUNWebImageModelPhotoBrowserViewController> weak = self<ZUNWebImageModelPhotoBrowserViewController>();
    ZUNLoginManager::manager()->checkLoginBeforeExecuteBlock(
        [weak] {
            auto browser = weak.lock();
            if (!browser) return;
            auto user = ZUNLoginManager::manager()->currentUser();
            if (!user || user->userId.empty()) return;
            auto report = ZUNReportTableViewController::initWithReportReason();
            const Json album = albumValue(browser->articleEntryParams_, "album_id");
            report->reportId = album.is_string() ? album.get<std::string>() : std::string();
            report->reportType = "wall-image";
            browser->presentViewController(ZUNUINavigationController::initWithRootViewController(report), true,
                                           nullptr);
        },
        self<ZUNWebImageModelPhotoBrowserViewController>());
}

void ZUNWebImageModelPhotoBrowserViewController::updateDescription() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!labelView_) return;
    auto sheet = ZUNStyleSheet::currentStyleSheet();
    long index = currentIndex() == kNotFound ? 0 : currentIndex();
    auto paragraph = std::make_shared<NSMutableParagraphStyle>();
    paragraph->setAlignment(NSTextAlignmentJustified);
    auto attributes = [&](const std::shared_ptr<UIFont>& font) {
        return NSAttributeDictionary{{NSFontAttributeName, font},
                                     {NSForegroundColorAttributeName, sheet->colorOfLighterText()},
                                     {NSParagraphStyleAttributeName, paragraph},
                                     {NSBaselineOffsetAttributeName, 0.0}};
    };
    char number[64];
    std::snprintf(number, sizeof number, "%ld/%ld ", index + 1, static_cast<long>(models_.size()));
    NSMutableAttributedString text(NSAttributedString(number, attributes(sheet->fontOfH2())));
    std::optional<std::string> desc;
    if (index >= 0 && index < static_cast<long>(models_.size())) {
        const auto& model = models_[static_cast<std::size_t>(index)];
        if (model->desc && !model->desc->empty()) desc = model->desc;
    }
    if (!desc) desc = defaultDesc();
    if (desc) text.appendAttributedString(NSAttributedString(*desc, attributes(sheet->fontOfH4())));
    labelView_->setText(std::make_shared<NSAttributedString>(text));

    CGRect bounds = view()->bounds();
    double margin = sheet->lengthOfGlobalLeftRightMargin();
    CGSize fits = labelView_->sizeThatFits(CGSizeMake(bounds.size.width - 2 * margin, 10000));
    double height = std::max(32.0, fits.height);
    // The overlay stands on the bar while there is one, else on the bottom.
    const double bottom = bounds.size.height - barHeight();
    labelView_->setFrame(CGRectMake(margin, bottom - height, bounds.size.width - 2 * margin, height));
    labelViewShadowView_->setFrame(CGRectMake(0, bottom - height, bounds.size.width, height));
    bool hidden = models_.size() <= 1 && !desc;
    labelView_->setHidden(hidden);
    labelViewShadowView_->setHidden(hidden);
}

void ZUNWebImageModelPhotoBrowserViewController::prefetchImages() {
    ZUN_ASSERT_MAIN_THREAD();
    long first = std::max(0L, currentIndex() - 2);
    std::vector<std::string> urls;
    for (long i = first; i < first + 5 && i < static_cast<long>(models_.size()); ++i) {
        const auto& model = models_[static_cast<std::size_t>(i)];
        if (model->icon) urls.push_back(*model->icon);
    }
    ZUNWebImagePrefetcher::sharedImagePrefetcher()->prefetchURLs(urls);
}

void ZUNWebImageModelPhotoBrowserViewController::currentIndexDidChanged() {
    ZUNPhotoBrowserViewController::currentIndexDidChanged();
    updateDescription();
    if (currentIndex() != kNotFound) prefetchImages();
}

void ZUNWebImageModelPhotoBrowserViewController::viewingModeDidChanged() {
    ZUNPhotoBrowserViewController::viewingModeDidChanged();
    double alpha = viewingMode() == ZUNPhotoBrowserViewingModeNormal ? 1 : 0;
    if (labelView_) labelView_->setAlpha(alpha);
    if (labelViewShadowView_) labelViewShadowView_->setAlpha(alpha);
    if (bottomOperationView_) bottomOperationView_->view()->setAlpha(alpha);
}

std::vector<std::shared_ptr<UIPreviewAction>> ZUNWebImageModelPhotoBrowserViewController::previewActionItems() const {
    const Json state = albumValue(articleEntryParams_, "state");
    std::vector<std::shared_ptr<UIPreviewAction>> actions;
    std::weak_ptr<NSObject> weakSource = peekSource_;
    auto add = [&](const char* flag, std::string title, void (ZUNAlbumPeekSource::*act)()) {
        if (!JsonNumber::boolValue(albumValue(state, flag))) return;
        actions.push_back(UIPreviewAction::actionWithTitle(
            title, UIPreviewActionStyleDefault,
            [weakSource, title, act](const std::shared_ptr<UIPreviewAction>&,
                                     const std::shared_ptr<UIViewController>&) {
                auto object = weakSource.lock();
                auto cell = std::dynamic_pointer_cast<ZUNAlbumPeekSource>(object);
                if (!cell) return;
                const auto wallName = cell->peekWallName();
                const auto picture = cell->peekPicturePath();
                FlurryWrapper::logPeekEventInDisplayWallWithName(wallName, picture, title);
                GaugewellWrapper::logPeekEventInDisplayWallWithName(wallName, picture, title);
                (cell.get()->*act)();
            }));
    };
    const bool liked = JsonNumber::boolValue(albumValue(state, "liked"));
    add("likeable", liked ? "取消赞" : "赞", &ZUNAlbumPeekSource::peekLike);
    add("commentable", "评论", &ZUNAlbumPeekSource::peekComment);
    add("shareable", "分享", &ZUNAlbumPeekSource::peekShare);
    return actions;
}
