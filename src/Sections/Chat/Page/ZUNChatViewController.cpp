#include "Sections/Chat/Page/ZUNChatViewController.h"

#include <algorithm>

#include "General/Base/Database/ZUNSharedDatabase.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/BaseControllers/ZUNUITableView.h"
#include "General/Lists/Cells/UIScrollView+Utility.h"
#include "General/Lists/Loading/UIScrollView+ZUNInfiniteScrolling.h"
#include "General/PageFlow/UIViewController+CommonPageFlow.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/StyleSheets/Areas/ZUNCommentListStyleSheet.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/PlatformKeyboard.h"
#include "Platform/UIKit/UIMenuController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/Chat/Cells/ZUNChatMessageCellContentManagerBase.h"
#include "Sections/Chat/Cells/ZUNChatMessageCollectionViewCell.h"
#include "Sections/Chat/Composer/ZUNChatFriendRequestView.h"
#include "Sections/Chat/Composer/ZUNInputChatViewController.h"
#include "Sections/Chat/Login/ZUNChatLoginManager.h"
#include "Sections/Chat/Model/ZUNChatMessageModel.h"
#include "Sections/Chat/Page/ZUNChatCollectionViewFlowLayout.h"
#include "Sections/Chat/Page/ZUNChatDateCell.h"
#include "Sections/Chat/Page/ZUNChatItemHeights.h"
#include "Sections/Chat/Page/ZUNChatMessageListView.h"
#include "Sections/Chat/Tasks/ZUNChatTaskManager.h"
#include "Sections/Shared/Emoji/View/ZUNChatStyleSheet.h"
#include "Sections/Shared/Friends/Relations/ZUNFriendRelations.h"
#include "Support/Layout/ConstraintBuilder.h"
#include "Wrenlet/Account/WrenletAccount.h"
#include "Wrenlet/Messages/WrenletConversationManager.h"
#include "Wrenlet/Messages/WrenletMessage.h"
#include "Wrenlet/Messages/WrenletMessageManager.h"
#include "Wrenlet/SDK/WrenletSDK.h"

namespace {

constexpr const char* kChatPageKeyboardAnimation = "attach_to_keyboard";
constexpr double kChatPageFriendRequestAnimationDuration = 0.25;
constexpr double kChatPageLoadMoreSettleDelay = 0.2;
constexpr double kChatPageLoadMoreMultiplier = 0.8;
// Below the end of any list the page loads (its newest batch of messages).
constexpr double kChatPageReloadOffset = 1e12;

double chatPageMessageTime(const std::shared_ptr<WrenletMessage>& message) {
    return message && message->timestamp() ? message->timestamp()->timeIntervalSince1970() : 0;
}

}  // namespace

std::shared_ptr<ZUNChatViewController> ZUNChatViewController::initWithUserId(const std::string& userId) {
    if (userId.empty()) return nullptr;
    auto page = std::make_shared<ZUNChatViewController>(
        PassKey<ZUNChatViewController>(), WrenletAccount::accountWithUser(userId, ZUNChatLoginManager::domainName()));
    page->bindPeer();
    page->peer_->loadUser(userId);
    return page;
}

std::shared_ptr<ZUNChatViewController> ZUNChatViewController::initWithUserInfo(
    const std::shared_ptr<ZUNUserInfoModel>& user) {
    if (!user) return nullptr;
    auto page = std::make_shared<ZUNChatViewController>(
        PassKey<ZUNChatViewController>(),
        WrenletAccount::accountWithUser(user->userId.value_or(""), ZUNChatLoginManager::domainName()));
    page->bindPeer();
    page->peer_->setUser(user);
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0),
                   [user] { ZUNSharedDatabase::database()->saveUsers({user}, true); });
    // The opening screen's record shows at once; the profile follows.
    page->peer_->refreshUser();
    return page;
}

void ZUNChatViewController::registerScreen() {
    ZUNScreenRegistry::registerScreen(kScreenClassName, [](const Json& arguments) -> std::shared_ptr<UIViewController> {
        if (!arguments.is_object()) return nullptr;
        if (arguments.contains("userInfo") && arguments["userInfo"].is_object()) {
            if (auto user = ZUNUserInfoModel::modelFromJSON(arguments["userInfo"]); user && user->userId)
                return initWithUserInfo(user);
        }
        if (arguments.contains("user_id") && arguments["user_id"].is_string())
            return initWithUserId(arguments["user_id"].get<std::string>());
        return nullptr;
    });
}

ZUNChatViewController::ZUNChatViewController(PassKey<ZUNChatViewController>,
                                             std::shared_ptr<WrenletAccount> chatAccount)
    : chatAccount_(std::move(chatAccount)) {
    setAutomaticallyAdjustsScrollViewInsets(false);
    // The heights die with the page: their source may hold it plainly.
    heights_.setSource(ZUNChatItemHeights::Source{
        [this] { return messageCount() + titleIndexSet_.count(); },
        [this](std::int64_t index) {
            return messageViewer_ ? messageViewer_->storedRowAtIndex(static_cast<std::uint64_t>(index))
                                  : std::optional<std::int64_t>();
        },
        [this](std::int64_t row) {
            const auto known = dataMap_.find(row);
            return known != dataMap_.end() ? known->second.height : 0.0;
        },
        [this](std::int64_t index, double width) -> std::optional<double> {
            const auto message = messageViewer_->objectAtIndex(static_cast<std::uint64_t>(index));
            if (!message) return std::nullopt;
            auto& data = updateDataForMessage(message);
            if (data.height == 0) data.height = ZUNChatMessageCollectionViewCell::estimatedHeight(*data.model, width);
            return data.height;
        }});
}

ZUNChatViewController::~ZUNChatViewController() {
    if (messageViewer_) messageViewer_->setDelegate(nullptr);
    if (collectionView_) {
        collectionView_->setDelegate(nullptr);
        collectionView_->setDataSource(nullptr);
    }
    const auto center = NSNotificationCenter::defaultCenter();
    if (connectionObserver_) center->removeObserver(connectionObserver_);
    if (accountObserver_) center->removeObserver(accountObserver_);
    center->removeObserver(this);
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

void ZUNChatViewController::bindPeer() {
    std::weak_ptr<ZUNChatViewController> weak = self<ZUNChatViewController>();
    peer_->owner = weak;
    peer_->userChanged = bindWeak(weak, &ZUNChatViewController::setChatUser);
    peer_->relationMayHaveChanged = bindWeak(weak, &ZUNChatViewController::updateFriendRequestHeader);
}

void ZUNChatViewController::setChatUser(const std::shared_ptr<ZUNUserInfoModel>& user) {
    ZUN_ASSERT_MAIN_THREAD();
    // A fresher profile of the same peer changes no friendship.
    const bool samePeer = chatUser_ && user && chatUser_->userId == user->userId;
    chatUser_ = user;
    for (auto& [row, data] : dataMap_) {
        const auto& message = data.model->message();
        if (message && !message->outgoing()) data.model->setChatUser(user);
    }
    updateTitle();
    if (collectionView_) collectionView_->reloadData();
    if (!samePeer) updateFriendRequestHeader();
}

const std::shared_ptr<UIVisualEffectView>& ZUNChatViewController::requestHeaderBackgroundView() const {
    static const std::shared_ptr<UIVisualEffectView> none;
    return requestHeaderView_ ? requestHeaderView_->backgroundView() : none;
}

void ZUNChatViewController::setPreviewing(bool previewing) {
    ZUN_ASSERT_MAIN_THREAD();
    previewing_ = previewing;
    if (isViewLoaded()) updateUIForPreviewingState();
}

void ZUNChatViewController::updateUIForPreviewingState() {
    if (inputChatViewController_) inputChatViewController_->view()->setHidden(previewing_);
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

    const auto list = ZUNChatMessageListView::initWithFrame(view()->bounds());
    layout_ = list->chatLayout();
    collectionView_ = list;
    collectionView_->setDataSource(self<ZUNChatViewController>());
    collectionView_->setDelegate(self<ZUNChatViewController>());
    view()->addSubview(collectionView_);

    createInputTextView();
    createFriendRequestHeaderView();
    ConstraintBuilder::make(requestHeaderView_, [this](ConstraintMaker& make) {
        make.centerX().equalTo(view());
        make.top().equalTo(topLayoutGuide()->length());
    });
    showFriendRequest(false, false);

    std::weak_ptr<ZUNChatViewController> weak = self<ZUNChatViewController>();
    // A tap on the list takes the keyboard away.
    list->tapped = [weak] {
        if (auto page = weak.lock(); page && page->inputChatViewController_)
            page->inputChatViewController_->setInputting(false);
    };

    connectionObserver_ = NSNotificationCenter::defaultCenter()->addObserverForName(
        ZUNChatLoginManagerConnectionChangedNotificationName, ZUNChatLoginManager::manager(), nullptr,
        bindWeak(weak, &ZUNChatViewController::updateTitle));
    accountObserver_ = NSNotificationCenter::defaultCenter()->addObserverForName(
        ZUNChatLoginManagerAccountChangedNotification, ZUNChatLoginManager::manager(), nullptr,
        bindWeak(weak, &ZUNChatViewController::chatAccountChanged));
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, static_cast<int64_t>(0.05 * 1e9)), dispatch_get_main_queue(),
                   bindWeak(weak, &ZUNChatViewController::reloadData));
    updateUIForPreviewingState();
    // A peer known before the view existed gets the bar now.
    if (chatUser_) updateFriendRequestHeader();
}

void ZUNChatViewController::createInputTextView() {
    inputChatViewController_ = ZUNInputChatViewController::initWithChatAccount(chatAccount_);
    if (!inputChatViewController_) return;
    addChildViewController(inputChatViewController_);
    view()->addSubview(inputChatViewController_->view());
    inputChatViewController_->didMoveToParentViewController(self<ZUNChatViewController>());
    std::weak_ptr<ZUNChatViewController> weak = self<ZUNChatViewController>();
    inputChatViewController_->properHeightChangedBlock = [weak] {
        auto page = weak.lock();
        if (!page) return;
        // The insets first: the scroll to the bottom must see the composer's
        // new top edge, or a growing composer would cover the newest message.
        page->adjustCollectionViewContentInsets();
        if (page->inputChatViewController_->inputting()) page->scrollCollectionViewToBottom(false);
    };
}

void ZUNChatViewController::createFriendRequestHeaderView() {
    requestHeaderView_ = std::make_shared<ZUNChatFriendRequestView>(CGRectZero);
    requestHeaderView_->sizeToFit();
    view()->addSubview(requestHeaderView_);
    requestHeaderView_->installBlurryBackground();
}

void ZUNChatViewController::viewWillLayoutSubviews() {
    ZUNUIViewController::viewWillLayoutSubviews();
    if (!requestHeaderView_) return;
    const CGFloat guide = topLayoutGuide()->length();
    ConstraintBuilder::update(requestHeaderView_, [guide](ConstraintMaker& make) { make.top().equalTo(guide); });
}

void ZUNChatViewController::viewDidLayoutSubviews() {
    ZUNUIViewController::viewDidLayoutSubviews();
    adjustCollectionViewContentInsets();
    if (!layoutInitialized_ && inputChatViewController_) {
        const auto comment = ZUNCommentListStyleSheet::currentStyleSheet();
        const UIEdgeInsets edges = comment->inputCommentTextFieldEdgeInsets();
        const CGFloat height = comment->inputCommentTextFieldMinimumHeight() + edges.top + edges.bottom;
        const CGRect screen = UIScreen::mainScreen()->bounds();
        inputChatViewController_->view()->setFrame(
            CGRectMake(0, screen.size.height - height, screen.size.width, height));
        layoutInitialized_ = true;
        view()->layoutIfNeeded();
    }
}
void ZUNChatViewController::viewWillAppear(bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewWillAppear(animated);
    hideChatItemMenu();
    if (messageViewer_) messageViewer_->setViewing(true);
    const auto center = NSNotificationCenter::defaultCenter();
    const auto me = self<ZUNChatViewController>();
    center->removeObserver(me, UIKeyboardWillShowNotification);
    center->removeObserver(me, UIKeyboardWillHideNotification);
    center->addObserver(me, &ZUNChatViewController::keyboardWillShow, UIKeyboardWillShowNotification);
    center->addObserver(me, &ZUNChatViewController::keyboardWillHide, UIKeyboardWillHideNotification);
}

void ZUNChatViewController::viewDidAppear(bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewDidAppear(animated);
    const auto conversations =
        conversationManager_ ? conversationManager_ : WrenletSDK::sharedSDK()->conversationManager();
    if (conversations) conversations->markMessagesRead(chatAccount_);
}

void ZUNChatViewController::viewWillDisappear(bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewWillDisappear(animated);
    hideChatItemMenu();
}

void ZUNChatViewController::viewDidDisappear(bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    UIViewController::viewDidDisappear(animated);
    if (messageViewer_) messageViewer_->setViewing(false);
    const auto center = NSNotificationCenter::defaultCenter();
    center->removeObserver(this, UIKeyboardWillShowNotification);
    center->removeObserver(this, UIKeyboardWillHideNotification);
}

// ---- Insets, keyboard, leaving the text box ----

void ZUNChatViewController::setLoadMoreEnabled(bool enabled) {
    if (loadMoreInstalled_ && collectionView_) setZun_infiniteScrollingEnabled(*collectionView_, enabled);
}

void ZUNChatViewController::adjustCollectionViewContentInsets() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!collectionView_) return;
    // Off while the insets change, so that the control's share of the top
    // inset does not count as the base inset.
    setLoadMoreEnabled(false);
    const UIEdgeInsets old = collectionView_->contentInset();
    const CGPoint offset = collectionView_->contentOffset();
    CGFloat top =
        requestHeaderView_ && requestHeaderView_->alpha() > 0.5 ? requestHeaderView_->intrinsicContentSize().height : 0;
    if (isViewLoaded()) top += topLayoutGuide()->length();
    const CGFloat bottom = inputChatViewController_
                               ? view()->bounds().size.height - CGRectGetMinY(inputChatViewController_->view()->frame())
                               : 0;
    const UIEdgeInsets inset = UIEdgeInsetsMake(top, old.left, bottom, old.right);
    collectionView_->setContentInset(inset);
    collectionView_->setScrollIndicatorInsets(inset);
    const bool inputting = inputChatViewController_ && inputChatViewController_->inputting();
    if (!collectionView_->isDragging() && !collectionView_->isTracking() && !inputting) {
        CGFloat y = std::min<CGFloat>(
            bottom + layout_->collectionViewContentSize().height - collectionView_->bounds().size.height,
            old.top + offset.y - top);
        y = std::max<CGFloat>(y, minimumYContentOffset(*collectionView_));
        collectionView_->setContentOffset(CGPointMake(offset.x, y));
    }
    setLoadMoreEnabled(loadMoreEnabled_);
}

void ZUNChatViewController::keyboardWillShow(const NSNotification& notification) {
    keyboardFrameChanged(notification, true);
}

void ZUNChatViewController::keyboardWillHide(const NSNotification& notification) {
    keyboardFrameChanged(notification, false);
}

void ZUNChatViewController::keyboardFrameChanged(const NSNotification& notification,
                                                 bool scrollCollectionViewToBottom) {
    ZUN_ASSERT_MAIN_THREAD();
    const Json& info = notification.userInfo();
    double duration = 0;
    long curve = 0;
    if (info.is_object()) {
        const auto d = info.find(UIKeyboardAnimationDurationUserInfoKey);
        if (d != info.end() && d->is_number()) duration = d->get<double>();
        const auto c = info.find(UIKeyboardAnimationCurveUserInfoKey);
        if (c != info.end() && c->is_number()) curve = JsonNumber::integerValue(*c);
    }
    if (duration <= 0) {
        if (!scrollCollectionViewToBottom) return;
        adjustCollectionViewContentInsets();
        this->scrollCollectionViewToBottom(true);
        return;
    }
    const bool atBottom = collectionViewAtBottom();
    UIView::beginAnimations(kChatPageKeyboardAnimation);
    UIView::setAnimationDuration(duration);
    UIView::setAnimationCurve(curve);
    UIView::setAnimationBeginsFromCurrentState(true);
    adjustCollectionViewContentInsets();
    if (scrollCollectionViewToBottom && atBottom) this->scrollCollectionViewToBottom(false);
    UIView::commitAnimations();
    if (scrollCollectionViewToBottom && !atBottom) this->scrollCollectionViewToBottom(true);
}

void ZUNChatViewController::scrollViewDidScroll(UIScrollView& scrollView) {
    hideChatItemMenu();
    if ((scrollView.isDragging() || scrollView.isTracking()) && inputChatViewController_) {
        inputChatViewController_->setInputting(false);
    }
}

void ZUNChatViewController::scrollViewDidScrollToTop(UIScrollView&) {
    if (layout_) layout_->invalidateLayout();
}

void ZUNChatViewController::hideChatItemMenu() {
    UIMenuController::sharedMenuController()->setMenuVisible(false, true);
}

// ---- Friend-request bar ----

void ZUNChatViewController::updateFriendRequestHeader() {
    ZUN_ASSERT_MAIN_THREAD();
    // The bar is asked for once the view exists (viewDidLoad asks then).
    if (!isViewLoaded() || !requestHeaderView_) return;
    std::weak_ptr<ZUNChatViewController> weak = self<ZUNChatViewController>();
    peer_->loadRelation([weak](bool answered, const std::optional<std::string>& relation) {
        auto page = weak.lock();
        if (!page) return;
        if (!answered || relation == ZUNFriendRelationFriend) {
            page->showFriendRequest(false, true);
            return;
        }
        page->requestHeaderView_->setUser(page->chatUser_, relation);
        page->requestHeaderView_->block = bindWeak(weak, &ZUNChatViewController::requestFriendship);
        page->showFriendRequest(true, true);
    });
}

void ZUNChatViewController::requestFriendship() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!requestHeaderView_) return;
    std::weak_ptr<ZUNChatViewController> weak = self<ZUNChatViewController>();
    peer_->requestFriendship(self<ZUNChatViewController>(), [weak](const std::optional<std::string>& relation) {
        auto page = weak.lock();
        if (!page || !page->requestHeaderView_) return;
        page->requestHeaderView_->finishRequest(
            relation,
            [weak] {
                const auto done = weak.lock();
                return done ? done->chatUser_ : nullptr;
            },
            bindWeak(weak, &ZUNChatViewController::showFriendRequest, false, true));
    });
}

void ZUNChatViewController::showFriendRequest(bool show, bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!requestHeaderView_) return;
    const auto changes = [this, show] {
        requestHeaderView_->setShown(show);
        adjustCollectionViewContentInsets();
    };
    if (animated) {
        UIView::animateWithDuration(kChatPageFriendRequestAnimationDuration, changes);
    } else {
        changes();
    }
}

// ---- Loading ----

void ZUNChatViewController::clearData() {
    if (messageViewer_) messageViewer_->setDelegate(nullptr);
    messageViewer_ = nullptr;
    dataMap_.clear();
    heights_.clearKnown();
    heights_.clear();
    titleIndexSet_.clear();
    indexPathsForModelJustAdded_.clear();
}

std::shared_ptr<WrenletAccount> ZUNChatViewController::ownAccount() const {
    const auto manager = messageManager();
    const auto client = manager ? manager->client() : nullptr;
    if (!client) return nullptr;
    if (auto account = client->userAccount()) return account;
    // Before the chat login has its account: the logged-in user's, whose
    // stored messages (and those written meanwhile) show at once.
    return ZUNChatLoginManager::manager()->ownAccount();
}

void ZUNChatViewController::chatAccountChanged() {
    ZUN_ASSERT_MAIN_THREAD();
    updateTitle();
    // Before the first load, that load sees the account.
    if (!loaded_) return;
    const auto own = ownAccount();
    const std::string listed = messageViewer_ ? messageViewer_->userJID() : std::string();
    if ((own ? own->full() : std::string()) != listed) reloadData();
}

void ZUNChatViewController::reloadData() {
    ZUN_ASSERT_MAIN_THREAD();
    clearData();
    loaded_ = true;
    if (const auto own = ownAccount()) {
        messageViewer_ = messageManager()->createMessageViewer(chatAccount_, kMessageBatchCount, own);
    }
    if (messageViewer_) {
        messageViewer_->setDelegate(self<ZUNChatViewController>());
        messageViewer_->setViewing(true);
    }
    updateDataFromMessageViewer();
    if (collectionView_) {
        // The list opens at its bottom: reloaded while scrolled past its end,
        // its first tiling builds no cells for the top rows that the scroll
        // to the bottom would only take down again.
        collectionView_->setContentOffset(CGPointMake(collectionView_->contentOffset().x, kChatPageReloadOffset));
        collectionView_->reloadData();
        collectionView_->layoutIfNeeded();
        scrollCollectionViewToBottom(false);

        // Older messages load as the user nears the top; no indicator shows.
        std::weak_ptr<ZUNChatViewController> weak = self<ZUNChatViewController>();
        zun_addInfiniteScrollingHandler(*collectionView_, bindWeak(weak, &ZUNChatViewController::loadHistoryMessage),
                                        true);
        setZun_estimatedScreenHeightMutiplierPerBatch(*collectionView_, kChatPageLoadMoreMultiplier);
        setZun_hideInfiniteScrollingView(*collectionView_, 1);
        loadMoreInstalled_ = true;
        loadMoreEnabled_ = messageViewer_ != nullptr;
        setLoadMoreEnabled(loadMoreEnabled_);
    }
    if (messageViewer_) ZUNChatTaskManager::manager()->askForUserNotificationPermission();
}

void ZUNChatViewController::loadHistoryMessage() {
    ZUN_ASSERT_MAIN_THREAD();
    currentChange_.changeType = 1;
    // The live list reads the store on the main thread only; it reports the
    // older messages later as one batch.
    const std::uint64_t added = messageViewer_ ? messageViewer_->expandCapacity(kHistoryMessageBatchCount) : 0;
    if (added == 0) currentChange_.changeType = 0;
    std::weak_ptr<ZUNChatViewController> weak = self<ZUNChatViewController>();
    const bool reachedEnd = added < static_cast<std::uint64_t>(kHistoryMessageBatchCount);
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, static_cast<int64_t>(kChatPageLoadMoreSettleDelay * 1e9)),
                   dispatch_get_main_queue(), [weak, reachedEnd] {
                       auto page = weak.lock();
                       if (!page || !page->loadMoreInstalled_ || !page->collectionView_) return;
                       if (reachedEnd) {
                           zun_infiniteScrollingReachEnd(*page->collectionView_);
                       } else {
                           zun_infiniteScrollingSetNormal(*page->collectionView_);
                       }
                   });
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
    heights_.clear();
}

// ---- Live changes ----

void ZUNChatViewController::messageViewerWillChangeContent(WrenletMessageViewer&) {
    // Items on springs go back to rest before the list changes. Without
    // springs the layout already is at rest: laying the list out again would
    // change nothing (and costs a pass over every row).
    if (!layout_ || !layout_->hasDynamicBehaviors()) return;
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
    // Rows of deleted messages leave the cell data (a later message may get
    // a deleted row's id again).
    for (const auto& item : change.indexesToRemove) {
        if (item.message) dataMap_.erase(item.message->coreDataObject().objectID);
    }
    if (!change.indexesToRemove.empty()) heights_.clearKnown();
    change.clear();
}

void ZUNChatViewController::insertMessage(const std::shared_ptr<WrenletMessage>&, std::int64_t index) {
    const auto update = titleIndexSet_.insertMessage(index, messageCount(), timeAt());
    heights_.inserted(update.changedItems, update.reloadedItems);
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
    heights_.deleted(update.changedItems, update.reloadedItems);
    std::vector<NSIndexPath> deleted;
    for (const auto item : update.changedItems) deleted.push_back(NSIndexPath::indexPathForItem(item, 0));
    std::vector<NSIndexPath> reloaded;
    for (const auto item : update.reloadedItems) reloaded.push_back(NSIndexPath::indexPathForItem(item, 0));
    if (!deleted.empty()) collectionView_->deleteItemsAtIndexPaths(deleted);
    if (!reloaded.empty()) collectionView_->reloadItemsAtIndexPaths(reloaded);
}

void ZUNChatViewController::insertHistoryMessages(std::int64_t added) {
    titleIndexSet_.insertHistory(added, timeAt());
    heights_.clear();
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
    heights_.clear();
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
        if (message) cell->setTimeStamp(updateDataForMessage(message).model->timeStamp());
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
    // The composer's text box keeps the keyboard while the cell's menu is up and hands the menu's actions on.
    cell->setDelegateTextView(inputChatViewController_ ? inputChatViewController_->inputTextView() : nullptr);
    std::weak_ptr<ZUNChatViewController> weak = self<ZUNChatViewController>();
    std::weak_ptr<ZUNChatMessageModel> weakModel = model;
    cell->deleteBlock = [weak, weakModel] {
        if (auto page = weak.lock()) page->deleteMessage(weakModel.lock());
    };
    cell->failedButtonTouchedBlock = [weak, weakModel] {
        if (auto page = weak.lock()) page->retryMessage(weakModel.lock());
    };
    cell->headerTouchedBlock = [weak, weakModel] {
        if (auto page = weak.lock()) page->openUserHomepage(weakModel.lock());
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

std::optional<CGSize> ZUNChatViewController::sizeForItemAtIndexPath(UICollectionView& collectionView,
                                                                    UICollectionViewLayout& layout,
                                                                    NSIndexPath indexPath) {
    return heights_.sizeForItem(collectionView, layout, layout_.get(), indexPath.item());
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

void ZUNChatViewController::openUserHomepage(const std::shared_ptr<ZUNChatMessageModel>& model) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!model || !model->chatUser()) return;
    const std::string uid = model->chatUser()->userId.value_or("");
    if (uid.empty()) return;
    gotoUserHomePageWithUid(self<ZUNChatViewController>(), uid, true);
}
