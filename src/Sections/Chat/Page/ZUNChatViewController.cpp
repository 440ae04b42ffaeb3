#include "Sections/Chat/Page/ZUNChatViewController.h"

#include <algorithm>

#include "General/Base/Database/ZUNSharedDatabase.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/BaseControllers/ZUNUITableView.h"
#include "General/Controls/ZUNDateManager.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/Chat/Cells/ZUNChatMessageCellContentManagerBase.h"
#include "Sections/Chat/Cells/ZUNChatMessageCollectionViewCell.h"
#include "Sections/Chat/Login/ZUNChatLoginManager.h"
#include "Sections/Chat/Model/ZUNChatMessageModel.h"
#include "Sections/Chat/Page/ZUNChatCollectionViewFlowLayout.h"
#include "Sections/Chat/Page/ZUNChatDateCell.h"
#include "Sections/Emoji/View/ZUNChatStyleSheet.h"
#include "Wrenlet/Account/WrenletAccount.h"
#include "Wrenlet/Messages/WrenletConversationManager.h"
#include "Wrenlet/Messages/WrenletMessage.h"
#include "Wrenlet/Messages/WrenletMessageManager.h"
#include "Wrenlet/SDK/WrenletSDK.h"

namespace {

constexpr const char* kChatPagePlaceholderNickname = "游戏热爱者";

double chatPageMessageTime(const std::shared_ptr<WrenletMessage>& message) {
    return message && message->timestamp() ? message->timestamp()->timeIntervalSince1970() : 0;
}

}  // namespace

std::shared_ptr<ZUNChatViewController> ZUNChatViewController::initWithUserId(const std::string& userId) {
    if (userId.empty()) return nullptr;
    auto page = std::make_shared<ZUNChatViewController>(
        PassKey<ZUNChatViewController>(), WrenletAccount::accountWithUser(userId, ZUNChatLoginManager::domainName()));
    page->checkUserInfo(userId);
    return page;
}

std::shared_ptr<ZUNChatViewController> ZUNChatViewController::initWithUserInfo(
    const std::shared_ptr<ZUNUserInfoModel>& user) {
    if (!user) return nullptr;
    auto page = std::make_shared<ZUNChatViewController>(
        PassKey<ZUNChatViewController>(),
        WrenletAccount::accountWithUser(user->userId.value_or(""), ZUNChatLoginManager::domainName()));
    page->setChatUser(user);
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0),
                   [user] { ZUNSharedDatabase::database()->saveUsers({user}, true); });
    return page;
}

ZUNChatViewController::ZUNChatViewController(PassKey<ZUNChatViewController>,
                                             std::shared_ptr<WrenletAccount> chatAccount)
    : chatAccount_(std::move(chatAccount)) {
    setAutomaticallyAdjustsScrollViewInsets(false);
}

ZUNChatViewController::~ZUNChatViewController() {
    if (messageViewer_) messageViewer_->setDelegate(nullptr);
    if (connectionObserver_) NSNotificationCenter::defaultCenter()->removeObserver(connectionObserver_);
}

void ZUNChatViewController::setChatManagers(std::shared_ptr<WrenletMessageManager> messageManager,
                                            std::shared_ptr<WrenletConversationManager> conversationManager) {
    ZUN_ASSERT_MAIN_THREAD();
    messageManager_ = std::move(messageManager);
    conversationManager_ = std::move(conversationManager);
}

std::shared_ptr<WrenletMessageManager> ZUNChatViewController::messageManager() const {
    return messageManager_ ? messageManager_ : WrenletSDK::sharedSDK()->messageManager();
}

std::string ZUNChatViewController::userId() const {
    return chatAccount_ ? chatAccount_->user() : std::string();
}

void ZUNChatViewController::checkUserInfo(const std::string& userId) {
    const auto database = ZUNSharedDatabase::database();
    if (database->usersSyncronized()) {
        if (auto user = std::dynamic_pointer_cast<ZUNUserInfoModel>(database->userWithId(userId))) setChatUser(user);
    }
    if (chatUser_) return;
    std::weak_ptr<ZUNChatViewController> weak = self<ZUNChatViewController>();
    database->fetchUserWithIdAndSyncWithServer(userId, [weak, userId](const ZUNSharedDatabase::Record& record) {
        auto page = weak.lock();
        if (!page) return;
        auto user = std::dynamic_pointer_cast<ZUNUserInfoModel>(record);
        if (!user) {
            user = std::make_shared<ZUNUserInfoModel>();
            user->userId = userId;
            user->nickname = kChatPagePlaceholderNickname;
        }
        if (!page->chatUser_) page->setChatUser(user);
    });
}

void ZUNChatViewController::setChatUser(const std::shared_ptr<ZUNUserInfoModel>& user) {
    ZUN_ASSERT_MAIN_THREAD();
    chatUser_ = user;
    for (auto& [row, data] : dataMap_) {
        const auto& message = data.model->message();
        if (message && !message->outgoing()) data.model->setChatUser(user);
    }
    updateTitle();
    if (collectionView_) collectionView_->reloadData();
}

void ZUNChatViewController::updateTitle() {
    std::string title = chatUser_ ? chatUser_->nickname.value_or("") : std::string();
    if (!ZUNChatLoginManager::manager()->connected()) title += "(离线)";
    setTitle(title);
}

// ---- View ----

void ZUNChatViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewDidLoad();
    const auto& sheet = ZUNChatStyleSheet::currentStyleSheet();
    view()->setBackgroundColor(sheet->colorOfBackground());

    layout_ = std::make_shared<ZUNChatCollectionViewFlowLayout>();
    layout_->setMinimumLineSpacing(sheet->itemLineSpacing());
    layout_->setSectionInset(UIEdgeInsetsMake(sheet->itemLineSpacing(), 0, sheet->itemLineSpacing(), 0));
    collectionView_ = std::make_shared<ZUNUICollectionView>(view()->bounds(), layout_);
    collectionView_->setDataSource(self<ZUNChatViewController>());
    collectionView_->setDelegate(self<ZUNChatViewController>());
    collectionView_->setBackgroundColor(UIColor::clearColor());
    collectionView_->touchesShouldBeCancelledInControl = true;
    collectionView_->setBounces(true);
    collectionView_->setAlwaysBounceVertical(true);
    collectionView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    ZUNChatMessageCollectionViewCell::registerAllChatMessageCellTypesForCollectionView(*collectionView_);
    collectionView_->registerClass<ZUNChatDateCell>(ZUNChatDateCell::kReuseIdentifier);
    view()->addSubview(collectionView_);

    std::weak_ptr<ZUNChatViewController> weak = self<ZUNChatViewController>();
    connectionObserver_ = NSNotificationCenter::defaultCenter()->addObserverForName(
        ZUNChatLoginManagerConnectionChangedNotificationName, ZUNChatLoginManager::manager(), nullptr,
        [weak](const NSNotification&) {
            if (auto page = weak.lock()) page->updateTitle();
        });
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, static_cast<int64_t>(0.05 * 1e9)), dispatch_get_main_queue(),
                   [weak] {
                       if (auto page = weak.lock()) page->reloadData();
                   });
}

void ZUNChatViewController::viewWillAppear(bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewWillAppear(animated);
    if (messageViewer_) messageViewer_->setViewing(true);
}

void ZUNChatViewController::viewDidAppear(bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewDidAppear(animated);
    const auto conversations =
        conversationManager_ ? conversationManager_ : WrenletSDK::sharedSDK()->conversationManager();
    if (conversations) conversations->markMessagesRead(chatAccount_);
}

void ZUNChatViewController::viewDidDisappear(bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    UIViewController::viewDidDisappear(animated);
    if (messageViewer_) messageViewer_->setViewing(false);
}

// ---- Loading ----

void ZUNChatViewController::clearData() {
    if (messageViewer_) messageViewer_->setDelegate(nullptr);
    messageViewer_ = nullptr;
    dataMap_.clear();
    titleIndexSet_.clear();
    indexPathsForModelJustAdded_.clear();
}

void ZUNChatViewController::reloadData() {
    ZUN_ASSERT_MAIN_THREAD();
    clearData();
    const auto manager = messageManager();
    const auto client = manager ? manager->client() : nullptr;
    if (client && client->userAccount()) {
        messageViewer_ = manager->createMessageViewer(chatAccount_, kMessageBatchCount);
    }
    if (messageViewer_) {
        messageViewer_->setDelegate(self<ZUNChatViewController>());
        messageViewer_->setViewing(true);
    }
    updateDataFromMessageViewer();
    if (collectionView_) {
        collectionView_->reloadData();
        collectionView_->layoutIfNeeded();
        scrollCollectionViewToBottom(false);
    }
}

void ZUNChatViewController::loadHistoryMessage() {
    ZUN_ASSERT_MAIN_THREAD();
    currentChange_.changeType = 1;
    // The live list reads the store on the main thread only; it reports the
    // older messages later as one batch.
    const std::uint64_t added = messageViewer_ ? messageViewer_->expandCapacity(kHistoryMessageBatchCount) : 0;
    if (added == 0) currentChange_.changeType = 0;
}

// ---- Items ----

std::int64_t ZUNChatViewController::messageCount() const {
    return messageViewer_ ? static_cast<std::int64_t>(messageViewer_->count()) : 0;
}

ZUNChatDateRows::TimeAt ZUNChatViewController::timeAt() {
    return [this](std::int64_t index) {
        const auto message =
            messageViewer_ ? messageViewer_->objectAtIndex(static_cast<std::uint64_t>(index)) : nullptr;
        return message ? updateDataForMessage(message).model->timeStamp() : 0.0;
    };
}

std::int64_t ZUNChatViewController::messageIndexForIndexPath(NSIndexPath indexPath) const {
    return titleIndexSet_.messageIndexForItem(indexPath.item());
}

NSIndexPath ZUNChatViewController::indexPathForMessageIndex(std::int64_t index) const {
    return NSIndexPath::indexPathForItem(titleIndexSet_.itemForMessageIndex(index), 0);
}

ZUNChatViewControllerCellData& ZUNChatViewController::updateDataForMessage(
    const std::shared_ptr<WrenletMessage>& message) {
    // The stored row identifies the message; received messages may lack an id.
    const std::int64_t row = message->coreDataObject().objectID;
    auto it = dataMap_.find(row);
    if (it == dataMap_.end()) {
        auto model = std::make_shared<ZUNChatMessageModel>();
        model->setChatUser(message->outgoing() ? ZUNUserInfoManager::manager()->userInfo() : chatUser_);
        it = dataMap_.emplace(row, ZUNChatViewControllerCellData{std::move(model), 0}).first;
    }
    it->second.model->setMessage(message);
    return it->second;
}

void ZUNChatViewController::updateDataFromMessageViewer() {
    titleIndexSet_.rebuild(messageCount(), timeAt());
}

// ---- Live changes ----

void ZUNChatViewController::messageViewerWillChangeContent(WrenletMessageViewer&) {
    if (!layout_) return;
    layout_->invalidateLayoutAndDynamicBehaviors();
    collectionView_->layoutIfNeeded();
}

void ZUNChatViewController::messageViewerDidAddMessage(WrenletMessageViewer&,
                                                       const std::shared_ptr<WrenletMessage>& message,
                                                       std::uint64_t index) {
    currentChange_.indexesToAdd.push_back({message, static_cast<std::int64_t>(index)});
}

void ZUNChatViewController::messageViewerDidUpdateMessage(WrenletMessageViewer&,
                                                          const std::shared_ptr<WrenletMessage>& message,
                                                          const std::shared_ptr<WrenletMessage>&, std::uint64_t index) {
    currentChange_.indexesToUpdate.push_back({message, static_cast<std::int64_t>(index)});
}

void ZUNChatViewController::messageViewerDidDeleteMessage(WrenletMessageViewer&,
                                                          const std::shared_ptr<WrenletMessage>& message,
                                                          std::uint64_t index) {
    currentChange_.indexesToRemove.push_back({message, static_cast<std::int64_t>(index)});
}

void ZUNChatViewController::messageViewerDidChangeContent(WrenletMessageViewer&) {
    commitCollectionViewChange();
}

void ZUNChatViewController::commitCollectionViewChange() {
    auto& change = currentChange_;
    change.coalesce();
    const auto added = static_cast<std::int64_t>(change.indexesToAdd.size());
    const auto removed = static_cast<std::int64_t>(change.indexesToRemove.size());
    const auto updated = static_cast<std::int64_t>(change.indexesToUpdate.size());
    const bool touching = collectionView_ && (collectionView_->isDragging() || collectionView_->isTracking());
    if (!collectionView_) {
        updateDataFromMessageViewer();
    } else if (added + removed + updated == 1 && change.changeType == 0) {
        if (removed == 1) {
            deleteMessage(change.indexesToRemove.front().message, change.indexesToRemove.front().index);
        } else if (added == 1) {
            const bool near = collectionViewNearBottom();
            const auto& item = change.indexesToAdd.front();
            insertMessage(item.message, item.index);
            if (item.index == messageCount() - 1 && near && !touching) scrollCollectionViewToBottom(true);
        } else {
            updateCellAtIndexPath(indexPathForMessageIndex(change.indexesToUpdate.front().index));
        }
    } else if (removed == 0 && updated == 0 && change.changeType == 1) {
        const double height = layout_->collectionViewContentSize().height;
        const double offsetY = collectionView_->contentOffset().y;
        insertHistoryMessages(added);
        reloadCollectionViewAndLayout();
        const double newHeight = layout_->collectionViewContentSize().height;
        collectionView_->setContentOffset(
            CGPointMake(collectionView_->contentOffset().x, newHeight - (height - offsetY)));
    } else {
        const bool near = added > 0 && collectionViewNearBottom();
        updateDataFromMessageViewer();
        reloadCollectionViewAndLayout();
        const bool newest = std::any_of(change.indexesToAdd.begin(), change.indexesToAdd.end(),
                                        [&](const auto& item) { return item.index == messageCount() - 1; });
        if (near && newest && !touching) scrollCollectionViewToBottom(true);
    }
    // Rows of deleted messages leave the cell data.
    for (const auto& item : change.indexesToRemove) {
        if (item.message) dataMap_.erase(item.message->coreDataObject().objectID);
    }
    change.clear();
}

void ZUNChatViewController::insertMessage(const std::shared_ptr<WrenletMessage>&, std::int64_t index) {
    const auto update = titleIndexSet_.insertMessage(index, messageCount(), timeAt());
    indexPathsForModelJustAdded_.insert(indexPathForMessageIndex(index));
    std::vector<NSIndexPath> inserted;
    for (const auto item : update.changedItems) inserted.push_back(NSIndexPath::indexPathForItem(item, 0));
    std::vector<NSIndexPath> reloaded;
    for (const auto item : update.reloadedItems) reloaded.push_back(NSIndexPath::indexPathForItem(item, 0));
    if (!inserted.empty()) collectionView_->insertItemsAtIndexPaths(inserted);
    if (!reloaded.empty()) collectionView_->reloadItemsAtIndexPaths(reloaded);
}

void ZUNChatViewController::deleteMessage(const std::shared_ptr<WrenletMessage>& message, std::int64_t index) {
    const auto update = titleIndexSet_.deleteMessage(index, messageCount(), chatPageMessageTime(message), timeAt());
    std::vector<NSIndexPath> deleted;
    for (const auto item : update.changedItems) deleted.push_back(NSIndexPath::indexPathForItem(item, 0));
    std::vector<NSIndexPath> reloaded;
    for (const auto item : update.reloadedItems) reloaded.push_back(NSIndexPath::indexPathForItem(item, 0));
    if (!deleted.empty()) collectionView_->deleteItemsAtIndexPaths(deleted);
    if (!reloaded.empty()) collectionView_->reloadItemsAtIndexPaths(reloaded);
}

void ZUNChatViewController::insertHistoryMessages(std::int64_t added) {
    titleIndexSet_.insertHistory(added, timeAt());
}

void ZUNChatViewController::updateCellAtIndexPath(NSIndexPath indexPath) {
    auto cell =
        std::dynamic_pointer_cast<ZUNChatMessageCollectionViewCell>(collectionView_->cellForItemAtIndexPath(indexPath));
    const auto index = messageIndexForIndexPath(indexPath);
    const auto message = messageViewer_ ? messageViewer_->objectAtIndex(static_cast<std::uint64_t>(index)) : nullptr;
    if (cell && message) {
        cell->updateData(updateDataForMessage(message).model);
    } else {
        collectionView_->reloadItemsAtIndexPaths({indexPath});
    }
}

void ZUNChatViewController::reloadCollectionViewAndLayout() {
    collectionView_->reloadData();
    layout_->invalidateLayoutAndDynamicBehaviors();
    collectionView_->layoutIfNeeded();
}

// ---- Scrolling ----

void ZUNChatViewController::scrollCollectionViewToBottom(bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!collectionView_) return;
    const UIEdgeInsets inset = collectionView_->contentInset();
    const double y = std::max<double>(
        layout_->collectionViewContentSize().height + inset.bottom - collectionView_->bounds().size.height, -inset.top);
    collectionView_->setContentOffset(CGPointMake(0, y), animated);
}

bool ZUNChatViewController::collectionViewNearBottom() const {
    ZUN_ASSERT_MAIN_THREAD();
    if (!collectionView_) return false;
    const double below = layout_->collectionViewContentSize().height + collectionView_->contentInset().bottom -
                         CGRectGetMaxY(collectionView_->bounds());
    return below < UIScreen::mainScreen()->bounds().size.height / 2;
}

bool ZUNChatViewController::collectionViewAtBottom() const {
    ZUN_ASSERT_MAIN_THREAD();
    if (!collectionView_) return false;
    const double below = layout_->collectionViewContentSize().height + collectionView_->contentInset().bottom -
                         CGRectGetMaxY(collectionView_->bounds());
    return below < 5;
}

// ---- Cells ----

NSInteger ZUNChatViewController::numberOfItemsInSection(UICollectionView&, NSInteger) {
    return static_cast<NSInteger>(messageCount() + titleIndexSet_.count());
}

std::shared_ptr<UICollectionViewCell> ZUNChatViewController::cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                                    NSIndexPath indexPath) {
    if (isTitleAtIndexPath(indexPath)) {
        auto cell = std::dynamic_pointer_cast<ZUNChatDateCell>(
            collectionView.dequeueReusableCellWithReuseIdentifier(ZUNChatDateCell::kReuseIdentifier, indexPath));
        const auto index = messageIndexForIndexPath(NSIndexPath::indexPathForItem(indexPath.item() + 1, 0));
        const auto message =
            messageViewer_ ? messageViewer_->objectAtIndex(static_cast<std::uint64_t>(index)) : nullptr;
        if (message) {
            const auto dates = ZUNDateManager::manager();
            const auto seconds = static_cast<std::int64_t>(updateDataForMessage(message).model->timeStamp() -
                                                           static_cast<double>(dates->serverTimeOffset()));
            cell->setTitle(dates->serverTimeToDetailDisplayString(seconds, true, true));
        }
        return cell;
    }
    const auto index = messageIndexForIndexPath(indexPath);
    const auto message = messageViewer_ ? messageViewer_->objectAtIndex(static_cast<std::uint64_t>(index)) : nullptr;
    if (!message)
        return collectionView.dequeueReusableCellWithReuseIdentifier(ZUNChatDateCell::kReuseIdentifier, indexPath);
    const auto model = updateDataForMessage(message).model;
    auto cell =
        ZUNChatMessageCollectionViewCell::dequeueReusableCellFromCollectionView(collectionView, indexPath, *model);
    cell->setData(model);
    std::weak_ptr<ZUNChatViewController> weak = self<ZUNChatViewController>();
    std::weak_ptr<ZUNChatMessageModel> weakModel = model;
    cell->deleteBlock = [weak, weakModel] {
        if (auto page = weak.lock()) page->deleteMessage(weakModel.lock());
    };
    cell->failedButtonTouchedBlock = [weak, weakModel] {
        if (auto page = weak.lock()) page->retryMessage(weakModel.lock());
    };
    std::weak_ptr<ZUNChatMessageCollectionViewCell> weakCell = cell;
    cell->contentTouchedBlock = [weak, weakCell] {
        auto page = weak.lock();
        auto shown = weakCell.lock();
        if (!page || !shown || !shown->contentManager()) return false;
        return shown->contentManager()->touchedFromViewController(page);
    };
    return cell;
}

std::optional<CGSize> ZUNChatViewController::sizeForItemAtIndexPath(UICollectionView&, UICollectionViewLayout&,
                                                                    NSIndexPath indexPath) {
    const double width = UIScreen::mainScreen()->bounds().size.width;
    if (isTitleAtIndexPath(indexPath)) {
        return CGSizeMake(width, ZUNChatStyleSheet::currentStyleSheet()->itemTitleHeight());
    }
    const auto index = messageIndexForIndexPath(indexPath);
    if (index >= messageCount()) return CGSizeMake(width, 0);
    // A row keeps its height: every layout pass asks for all rows, so a known
    // height is found by the stored row alone, without the message.
    if (const auto row = messageViewer_->storedRowAtIndex(static_cast<std::uint64_t>(index))) {
        if (const auto known = dataMap_.find(*row); known != dataMap_.end() && known->second.height != 0)
            return CGSizeMake(width, known->second.height);
    }
    const auto message = messageViewer_->objectAtIndex(static_cast<std::uint64_t>(index));
    if (!message) return CGSizeMake(width, 0);
    auto& data = updateDataForMessage(message);
    if (data.height == 0) data.height = ZUNChatMessageCollectionViewCell::estimatedHeight(*data.model, width);
    return CGSizeMake(width, data.height);
}

void ZUNChatViewController::willDisplayCell(UICollectionView&, UICollectionViewCell& cell, NSIndexPath indexPath) {
    if (!indexPathsForModelJustAdded_.count(indexPath)) return;
    if (auto* messageCell = dynamic_cast<ZUNChatMessageCollectionViewCell*>(&cell)) messageCell->popup();
    indexPathsForModelJustAdded_.erase(indexPath);
}

// ---- Message actions ----

void ZUNChatViewController::deleteMessage(const std::shared_ptr<ZUNChatMessageModel>& model) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!model || !model->message() || !model->message()->messageID()) return;
    if (auto manager = messageManager()) manager->deleteMessage(*model->message()->messageID());
}

void ZUNChatViewController::retryMessage(const std::shared_ptr<ZUNChatMessageModel>& model) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!model || !model->message() || !model->message()->messageID()) return;
    if (auto manager = messageManager()) manager->retryMessage(*model->message()->messageID());
}
