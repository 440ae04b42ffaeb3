#include "Sections/Homepages/ViewController/ZUNOtherPostHomepageViewController.h"

#include "General/Additions/NSString+whitespace.h"
#include "General/Base/Upload/ZUNImageUploader.h"
#include "General/Base/UploadDisplay/ZUNImageUploaderCollectionViewDisplayController.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/ZUNDateManager.h"
#include "General/Lists/Loading/UIScrollView+ZUNInfiniteScrolling.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "General/Media/UIImageView+ZUNDefaultPlaceholder.h"
#include "General/PageFlow/UIViewController+CommonPageFlow.h"
#include "General/Router/ZUNEntryHandler.h"
#include "General/StyleSheets/Areas/ZUNOtherHomepageStyleSheet.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITableViewCell.h"
#include "Sections/Homepages/Timeline/ZUNOtherHomepagePostCell.h"
#include "Sections/Homepages/View/ZUNOtherHomepageHeaderView.h"
#include "Sections/Homepages/View/ZUNTwoLineLabelWithStrokeControl.h"
#include "Sections/Shared/Comments/Model/ZUNCommentModel.h"
#include "Sections/Shared/Homepages/Model/ZUNOtherHomepageGame.h"
#include "Sections/Shared/Homepages/Model/ZUNOtherHomepageShowVennAndGamesLogic.h"
#include "Sections/Shared/Homepages/Model/ZUNPostCellModel.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

// A table row carrying one timeline card over its whole content.
class PostRowCell : public UITableViewCell {
public:
    PostRowCell() : UITableViewCell(UITableViewCellStyleDefault, ZUNOtherPostHomepageViewController::kCellIdentifier) {
        card = ZUNOtherHomepagePostCell::create(CGRectZero);
        contentView()->addSubview(card);
        ConstraintBuilder::make(card, [&](ConstraintMaker& make) { make.edges().equalTo(contentView()); });
    }
    std::shared_ptr<ZUNOtherHomepagePostCell> card;
};

std::string trimmed(const std::string& text) {
    return deleteWhitespaceAndNewlineEx(text).value_or(std::string());
}

const ZUNCommentModel* parentOf(const ZUNPostCellModel& item) {
    return item.comment ? item.comment->parent.get() : nullptr;
}

std::string referenceName(const ZUNPostCellModel& item) {
    const auto* parent = parentOf(item);
    return parent && parent->user && parent->user->nickname ? *parent->user->nickname : std::string();
}

// The quoted text: the parent's text, "[图片]" for pictures alone, else empty.
std::string referenceText(const ZUNPostCellModel& item) {
    const auto* parent = parentOf(item);
    if (!parent) return {};
    auto text = trimmed(parent->content());
    if (text.empty() && !parent->images().empty()) return "[图片]";
    return text;
}

std::string ownerIdOf(const std::shared_ptr<ZUNOtherHomepageGame>& data) {
    return data && data->userInfo && data->userInfo->userId ? *data->userInfo->userId : std::string();
}

std::optional<std::string> stringAt(const Json& object, const char* key) {
    if (!object.is_object()) return std::nullopt;
    auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

// The deleted record's id of a notice: text, or a number as its JSON text.
std::optional<std::string> deletedIdentifier(const Json& info) {
    if (!info.is_object()) return std::nullopt;
    for (const char* key :
         {ZUNHandleRecordActionIdentify, ZUNGameForumPostModelNotificationPostIdKey, ZUNPRXEDeletLineupIdKey}) {
        auto found = info.find(key);
        if (found == info.end()) continue;
        if (found->is_string()) return found->get<std::string>();
        if (found->is_number_integer()) return found->dump();
    }
    return std::nullopt;
}

}  // namespace

ZUNOtherPostHomepageViewController::ZUNOtherPostHomepageViewController(PassKey<ZUNOtherPostHomepageViewController>) {}

ZUNOtherPostHomepageViewController::~ZUNOtherPostHomepageViewController() {
    for (const auto& token : observers_) NSNotificationCenter::defaultCenter()->removeObserver(token);
    if (registeredCaches_) ZUNOtherHomepagePostCell::unregisterTextLayoutCache();
}

std::shared_ptr<ZUNOtherPostHomepageViewController> ZUNOtherPostHomepageViewController::initWithData(
    std::shared_ptr<ZUNOtherHomepageGame> data) {
    auto tab = std::make_shared<ZUNOtherPostHomepageViewController>(PassKey<ZUNOtherPostHomepageViewController>());
    tab->setUpWithData(2, data);
    tab->pager_->setOwnerId(ownerIdOf(data));
    if (data) tab->pager_->mergeItems(ZUNHomepageTimelinePager::itemsOfTimeline(data->timeline));
    tab->bindPager();
    tab->observe();
    return tab;
}

void ZUNOtherPostHomepageViewController::bindPager() {
    std::weak_ptr<ZUNOtherPostHomepageViewController> weak = self<ZUNOtherPostHomepageViewController>();
    pager_->pageLoaded = bindWeak(weak, &ZUNOtherPostHomepageViewController::pageLoaded);
    pager_->reachedEnd = [weak] {
        auto tab = weak.lock();
        if (tab && tab->tableView()) zun_infiniteScrollingReachEnd(*tab->tableView());
    };
    pager_->pageFailed = [weak] {
        auto tab = weak.lock();
        if (tab && tab->tableView()) zun_infiniteScrollingFailWithText(*tab->tableView(), std::nullopt);
    };
}

void ZUNOtherPostHomepageViewController::pageLoaded(bool added) {
    if (!tableView()) return;
    if (added) {
        reload();
        if (loadingView_) loadingView_->hide();
    }
    zun_infiniteScrollingSetNormal(*tableView());
}

void ZUNOtherPostHomepageViewController::observe() {
    std::weak_ptr<ZUNOtherPostHomepageViewController> weak = self<ZUNOtherPostHomepageViewController>();
    for (const char* name : {ZUNHandleRecordSuccessNotification, ZUNGameForumPostModelDeletedNotificationName,
                             ZUNPRXEDeletLineupNotification}) {
        observers_.push_back(NSNotificationCenter::defaultCenter()->addObserverForName(
            name, nullptr, nullptr, bindWeak(weak, &ZUNOtherPostHomepageViewController::recordSuccessHandleAction)));
    }
}

void ZUNOtherPostHomepageViewController::viewDidLoad() {
    ZUNOtherHomepageTabViewController::viewDidLoad();
    ZUNOtherHomepagePostCell::registerTextLayoutCache();
    registeredCaches_ = true;
    auto list = tableView();
    list->setSeparatorStyle(0);
    std::weak_ptr<ZUNOtherPostHomepageViewController> weak = self<ZUNOtherPostHomepageViewController>();
    zun_addInfiniteScrollingHandler(*list, bindWeak(weak, &ZUNOtherPostHomepageViewController::loadMoreData));
    // Under the header: the rows' top.
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    loadingView_ =
        ZUNLoadingView::initWithFrame(CGRectMake(0, 0, screen.width, screen.height - fullHeaderHeight()), list);
    if (pager_->items().empty()) {
        auto logic = ZUNOtherHomepageShowVennAndGamesLogic::initWithData(data());
        loadingView_->emptyWithTitle(logic->thirdPersionOrMeString() + "还没发表任何内容", std::nullopt);
    }
}

void ZUNOtherPostHomepageViewController::refreshWithData(std::shared_ptr<ZUNOtherHomepageGame> data) {
    ZUNOtherHomepageTabViewController::refreshWithData(data);
    pager_->setOwnerId(ownerIdOf(data));
    if (data) updateTimeline(ZUNHomepageTimelinePager::itemsOfTimeline(data->timeline));
    reload();
}

void ZUNOtherPostHomepageViewController::updateTimeline(const std::vector<std::shared_ptr<ZUNPostCellModel>>& items) {
    addTimeline(items);
}

void ZUNOtherPostHomepageViewController::addTimeline(const std::vector<std::shared_ptr<ZUNPostCellModel>>& items) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!pager_->mergeItems(items)) return;
    // A tab that opened empty shows what a refresh brings.
    if (loadingView_ && !pager_->items().empty()) loadingView_->hide();
}

void ZUNOtherPostHomepageViewController::reload() {
    if (auto list = tableView()) list->reloadData();
}

void ZUNOtherPostHomepageViewController::loadMoreData() {
    ZUN_ASSERT_MAIN_THREAD();
    pager_->loadNextPage();
}

std::shared_ptr<ZUNPostCellModel> ZUNOtherPostHomepageViewController::getCellModel(NSIndexPath indexPath) const {
    const auto section = indexPath.section;
    const auto& items = pager_->items();
    if (section < 0 || static_cast<std::size_t>(section) >= items.size()) return nullptr;
    return items[static_cast<std::size_t>(section)];
}

CGFloat ZUNOtherPostHomepageViewController::getSizeForItemAtIndexPath(NSIndexPath indexPath) const {
    auto item = getCellModel(indexPath);
    if (!item) return 0;
    auto css = ZUNOtherHomepageStyleSheet::currentStyleSheet();
    CGFloat height = css->heightOfTypeKeyLabelToTop() + css->heightOfTypeKeylabel() + css->heightOfGameLabelToBottom();
    if (item->comment) {
        const auto content = trimmed(item->comment->content());
        if (!content.empty())
            height += ZUNOtherHomepagePostCell::contentHeightWithContent(content, indexPath) +
                      css->lengthOfVerticalSpacing4();
        if (!item->comment->images().empty())
            height += css->sizeOfCommentImage().height + 1 + css->lengthOfVerticalSpacing1();
    }
    height +=
        ZUNOtherHomepagePostCell::referenceHeightWithTitleName(referenceName(*item), referenceText(*item), indexPath) +
        css->heightOfReferenceBackgroundButtonToTop();
    if (item->gameName && !item->gameName->empty()) height += css->heightOfGameLabel() + css->heightOfGameLabelToTop();
    return height + 2;
}

void ZUNOtherPostHomepageViewController::setupCell(const std::shared_ptr<ZUNOtherHomepagePostCell>& card,
                                                   const ZUNPostCellModel& info) {
    auto& cell = *card;
    cell.setTimelineIcontype(info.timelineIconType());
    cell.typePrefixLabel()->setText(info.prefix && !info.prefix->empty() ? std::optional("[" + *info.prefix + "]")
                                                                         : std::nullopt);
    cell.typeKeyLabel()->setText(info.title);
    cell.timestampLabel()->setText(
        ZUNDateManager::manager()->serverTimeToDetailDisplayString(static_cast<std::int64_t>(info.timestamp), false));
    cell.setTypeContent(info.comment ? trimmed(info.comment->content()) : std::string());

    auto display = imageUploaderDisplayControllersForCell(card);
    display->presentImageWithImageZoomTransition = !info.imagesPortrait;
    std::vector<std::shared_ptr<ZUNImageUploader>> uploaders;
    if (info.comment)
        for (const auto& url : info.comment->images())
            uploaders.push_back(ZUNImageUploader::initWithURL(NSURL::URLWithString(url)));
    display->setImageUploaders(std::move(uploaders));
    cell.setHasCommentImage(!display->imageUploaders().empty());

    const auto name = referenceName(info);
    cell.setReferenceTitleName(name);
    cell.setReferenceTitleContent(referenceText(info));
    cell.setIsReferenceSeperatorViewHidden(cell.referenceTitleContent().empty() && name.empty());

    const Json& target = info.target();
    const auto icon = stringAt(target, "icon");
    if (icon) {
        zun_setImageWithDarkDefaultPlaceholderWithURL(cell.referenceIconImageView(), NSURL::URLWithString(*icon), 3);
        const auto kind = stringAt(target, "type");
        cell.setIsVideoType(kind && (*kind == "video-article" || *kind == "video"));
    } else {
        cell.setIsVideoType(false);
    }
    long imageCount = 0;
    if (target.is_object() && target.contains("image_count") && target["image_count"].is_number())
        imageCount = JsonNumber::integerValue(target["image_count"]);
    cell.setReferenceIconCount(imageCount >= 2 ? "共" + std::to_string(imageCount) + "张" : std::string());

    const CGSize iconSize = ZUNOtherHomepageStyleSheet::currentStyleSheet()->sizeOfReferenceIcon();
    const CGFloat inset = icon ? UIScreen::mainScreen()->bounds().size.width * 20 / 720 : 0;
    ConstraintBuilder::update(cell.referenceIconImageView(), [&](ConstraintMaker& make) {
        make.left().equalTo(ViewAttribute::left(cell.referenceBackgroundButton())).offset(inset);
        make.size().equalTo(CGSizeMake(icon ? iconSize.width : 0, iconSize.height));
    });
    cell.referenceContentLabel()->setText(stringAt(target, "title"));
    cell.gameLabel()->setText(info.gameName);
    cell.layoutIfNeeded();
}

std::shared_ptr<ZUNImageUploaderCollectionViewDisplayController>
ZUNOtherPostHomepageViewController::imageUploaderDisplayControllersForCell(
    const std::shared_ptr<ZUNOtherHomepagePostCell>& cell) {
    auto& slot = imageUploaderDisplayControllers_[cell.get()];
    if (!slot)
        slot = ZUNImageUploaderCollectionViewDisplayController::initWithOwnerViewController(
            self<UIViewController>(), cell->imagesCollectionView());
    return slot;
}

void ZUNOtherPostHomepageViewController::didEndDisplayingCell(UITableView&, UITableViewCell& cell, NSIndexPath) {
    if (auto* row = dynamic_cast<PostRowCell*>(&cell)) imageUploaderDisplayControllers_.erase(row->card.get());
}

void ZUNOtherPostHomepageViewController::pushVC(NSIndexPath indexPath) {
    auto item = getCellModel(indexPath);
    if (!item || !item->target().is_object()) return;
    auto entry = item->target().find("entry");
    if (entry == item->target().end() || !entry->is_object()) return;
    auto screen = ZUNEntryHandler::handler()->getViewControllerWithEntry(*entry);
    if (!screen) return;
    if (auto navigation = navigationController()) navigation->pushViewController(screen, true);
}

void ZUNOtherPostHomepageViewController::recordSuccessHandleAction(const NSNotification& notification) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto recordId = deletedIdentifier(notification.userInfo());
    if (!recordId) return;
    const auto removed = pager_->removeItemsOfRecord(*recordId);
    if (removed == 0) return;
    if (auto control = headerView()->twolineControlRight()) {
        const auto count = control->count();
        control->setCount(count > removed ? count - removed : 0);
    }
    reload();
}

NSInteger ZUNOtherPostHomepageViewController::numberOfSectionsInTableView(UITableView&) {
    return static_cast<NSInteger>(pager_->items().size());
}

NSInteger ZUNOtherPostHomepageViewController::numberOfRowsInSection(UITableView&, NSInteger) {
    return 1;
}

CGFloat ZUNOtherPostHomepageViewController::heightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    return getSizeForItemAtIndexPath(indexPath);
}

std::shared_ptr<UITableViewCell> ZUNOtherPostHomepageViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                           NSIndexPath indexPath) {
    auto row = std::dynamic_pointer_cast<PostRowCell>(tableView.dequeueReusableCellWithIdentifier(kCellIdentifier));
    if (!row) row = std::make_shared<PostRowCell>();
    auto item = getCellModel(indexPath);
    if (!item) return row;
    auto& cell = *row->card;
    cell.setCurrentIndexPath(indexPath);
    std::weak_ptr<ZUNOtherPostHomepageViewController> weak = self<ZUNOtherPostHomepageViewController>();
    cell.referenceButtonAction = bindWeak(weak, &ZUNOtherPostHomepageViewController::pushVC, indexPath);
    const auto* parent = parentOf(*item);
    const std::string uid = parent && parent->user && parent->user->userId ? *parent->user->userId : "";
    cell.referenceTitleNameBlock = [weak, uid] {
        auto tab = weak.lock();
        if (tab && !uid.empty()) gotoUserHomePageWithUid(tab, uid);
    };
    setupCell(row->card, *item);
    return row;
}
