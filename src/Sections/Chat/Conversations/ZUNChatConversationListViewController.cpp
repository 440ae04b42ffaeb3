#include "Sections/Chat/Conversations/ZUNChatConversationListViewController.h"

#include <algorithm>

#include "General/Analytics/FlurryWrapper.h"
#include "General/Analytics/GaugewellWrapper.h"
#include "General/Base/Database/ZUNSharedDatabase.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/Chat/Conversations/ZUNChatConversationModel.h"
#include "Sections/Chat/Conversations/ZUNChatConversationTableViewCell.h"
#include "Sections/Chat/Login/ZUNChatLoginManager.h"
#include "Sections/Chat/Model/WrenletConversation+ZUN.h"
#include "Sections/Chat/Model/ZUNChatDatabase.h"
#include "Sections/Chat/Page/ZUNChatViewController.h"
#include "Sections/Chat/Tasks/ZUNChatTaskManager.h"
#include "Sections/Chat/Tasks/ZUNChatTaskServices.h"
#include "Sections/Shared/Emoji/View/ZUNChatStyleSheet.h"
#include "Sections/Shared/Zones/Model/ZUNCurrentPlayerManager.h"
#include "Sections/Shared/Zones/Model/ZUNSAGameModel.h"
#include "Support/Layout/ConstraintBuilder.h"
#include "Support/Layout/ConstraintMaker.h"
#include "Wrenlet/Account/WrenletAccount.h"
#include "Wrenlet/Messages/WrenletConversation.h"
#include "Wrenlet/SDK/WrenletSDK.h"

namespace {

std::string conversationListPeerId(const std::shared_ptr<WrenletConversation>& conversation) {
    return conversation && conversation->chatAccount() ? conversation->chatAccount()->user() : std::string();
}

std::shared_ptr<ZUNUserInfoModel> conversationListStandIn(const std::string& userId) {
    return ZUNUserInfoModel::modelFromJSON(
        {{"_id", userId}, {"nickname", ZUNChatConversationListViewController::kStandInNickname}});
}

}  // namespace

std::shared_ptr<ZUNChatConversationListViewController> ZUNChatConversationListViewController::create() {
    return initWithConversationManager(WrenletSDK::sharedSDK()->conversationManager(), [] {
        return ZUNChatLoginManager::manager()->library()->userAccount() != nullptr;
    });
}

void ZUNChatConversationListViewController::registerScreen() {
    ZUNScreenRegistry::registerScreen("ZUNChatConversationListViewController",
                                      [](const Json&) -> std::shared_ptr<UIViewController> { return create(); });
}

std::shared_ptr<ZUNChatConversationListViewController>
ZUNChatConversationListViewController::initWithConversationManager(std::shared_ptr<WrenletConversationManager> manager,
                                                                   std::function<bool()> hasChatAccount) {
    return std::make_shared<ZUNChatConversationListViewController>(std::move(manager), std::move(hasChatAccount));
}

ZUNChatConversationListViewController::ZUNChatConversationListViewController(
    std::shared_ptr<WrenletConversationManager> manager, std::function<bool()> hasChatAccount)
    : conversationManager_(std::move(manager)), hasChatAccount_(std::move(hasChatAccount)) {}

ZUNChatConversationListViewController::~ZUNChatConversationListViewController() {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
    if (tableView_) {
        tableView_->setDataSource(nullptr);
        tableView_->setDelegate(nullptr);
    }
}

void ZUNChatConversationListViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewDidLoad();
    const auto css = ZUNChatStyleSheet::currentStyleSheet();
    setAutomaticallyAdjustsScrollViewInsets(false);
    view()->setBackgroundColor(css->colorOfBackground());
    tableView_ = std::make_shared<UITableView>(view()->bounds());
    tableView_->setBackgroundColor(UIColor::clearColor());
    tableView_->setTableFooterView(std::make_shared<UIView>());
    const CGFloat top = css->lengthOfNavigationBarHeight();
    tableView_->setContentInset(UIEdgeInsetsMake(top, 0, 0, 0));
    tableView_->setScrollIndicatorInsets(UIEdgeInsetsMake(top, 0, 0, 0));
    tableView_->setContentOffset(CGPoint{0, -top});
    const CGFloat side = css->entryHeaderImageViewSize();
    const CGFloat margin = css->lengthOfGlobalLeftRightMargin();
    tableView_->setRowHeight(side + 2 * margin);
    tableView_->setSeparatorInset(UIEdgeInsetsMake(0, side + margin + css->entryHeaderImageViewRightMargin(), 0, 0));
    tableView_->registerClass<ZUNChatConversationTableViewCell>(ZUNChatConversationTableViewCell::kReuseIdentifier);
    tableView_->setDataSource(self<ZUNChatConversationListViewController>());
    tableView_->setDelegate(self<ZUNChatConversationListViewController>());
    view()->addSubview(tableView_);
    ConstraintBuilder::make(tableView_, [&](ConstraintMaker& make) { make.edges().equalTo(view()); });

    loadingView_ = ZUNLoadingView::initWithFrame(UIScreen::mainScreen()->bounds(), view());

    auto strong = self<ZUNChatConversationListViewController>();
    NSNotificationCenter::defaultCenter()->addObserver(
        strong, &ZUNChatConversationListViewController::chatLoginChangedNotification,
        ZUNChatLoginManagerAccountChangedNotification, ZUNChatLoginManager::manager());
    NSNotificationCenter::defaultCenter()->addObserver(
        strong, &ZUNChatConversationListViewController::chatDraftChangedNotification,
        ZUNChatDatabaseDraftChangedNotificationName, ZUNChatDatabase::database());
    ZUNChatLoginManager::manager()->loginIfNeeded();
    reloadData();
    if (!conversationViewer_) {
        loadingView_->show();
    } else {
        updateLoadingView();
    }
    registerPeek();
}

void ZUNChatConversationListViewController::registerPeek() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!tableView_ || previewingContext_.lock()) return;
    if (PlatformDevice::compareSystemVersion("9.0") == NSOrderedAscending) return;
    previewingContext_ = registerForPreviewingWithDelegate(self<ZUNChatConversationListViewController>(), tableView_);
}

std::shared_ptr<UIViewController> ZUNChatConversationListViewController::previewingContextViewControllerForLocation(
    const std::shared_ptr<UIViewControllerPreviewing>& context, CGPoint location) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!context || !tableView_) return nullptr;
    const auto path = tableView_->indexPathForRowAtPoint(location);
    if (!path || path->row < 0 || path->row >= numberOfRowsInSection(*tableView_, 0)) return nullptr;
    const auto chat = chatViewControllerForIndexPath(*path);
    const auto page = std::dynamic_pointer_cast<ZUNChatViewController>(chat);
    if (!page) return nullptr;
    context->setSourceRect(tableView_->rectForRowAtIndexPath(*path));
    page->setPreviewing(true);
    return page;
}

void ZUNChatConversationListViewController::previewingContextCommitViewController(
    const std::shared_ptr<UIViewControllerPreviewing>&, const std::shared_ptr<UIViewController>& controller) {
    ZUN_ASSERT_MAIN_THREAD();
    if (auto page = std::dynamic_pointer_cast<ZUNChatViewController>(controller)) page->setPreviewing(false);
    if (const auto navigation = navigationController(); navigation && controller)
        navigation->pushViewController(controller, true);
}

void ZUNChatConversationListViewController::viewWillAppear(bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewWillAppear(animated);
    if (!tableView_) return;
    if (const auto selected = tableView_->indexPathForSelectedRow())
        tableView_->deselectRowAtIndexPath(*selected, animated);
}

void ZUNChatConversationListViewController::reloadData() {
    ZUN_ASSERT_MAIN_THREAD();
    conversationViewer_ =
        hasChatAccount_ && hasChatAccount_() ? conversationManager_->createConversationViewer() : nullptr;
    if (conversationViewer_) conversationViewer_->setDelegate(self<ZUNChatConversationListViewController>());
    conversationMap_.clear();
    const std::uint64_t count = conversationViewer_ ? conversationViewer_->count() : 0;
    updateConversationAdditionalDataInRange(0, count);
    if (tableView_) tableView_->reloadData();
    logPrivateMessages();
    if (conversationViewer_) ZUNChatTaskManager::manager()->askForUserNotificationPermission();
}

std::vector<std::shared_ptr<WrenletConversation>> ZUNChatConversationListViewController::conversationsForRange(
    std::uint64_t location, std::uint64_t length) const {
    std::vector<std::shared_ptr<WrenletConversation>> conversations;
    if (!conversationViewer_) return conversations;
    const std::uint64_t count = conversationViewer_->count();
    const std::uint64_t end = std::min(count, location + length);
    for (std::uint64_t i = location; i < end; ++i) conversations.push_back(conversationViewer_->objectAtIndex(i));
    return conversations;
}

std::shared_ptr<ZUNChatConversationModel> ZUNChatConversationListViewController::updateModelForConversation(
    const std::shared_ptr<WrenletConversation>& conversation) {
    const std::string key = WrenletConversation_zun_identifier(*conversation);
    auto& model = conversationMap_[key];
    if (!model) model = std::make_shared<ZUNChatConversationModel>();
    model->conversation = conversation;
    return model;
}

void ZUNChatConversationListViewController::updateConversationAdditionalDataInRange(std::uint64_t location,
                                                                                    std::uint64_t length) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto drafts = ZUNChatDatabase::database();
    const auto users = ZUNSharedDatabase::database();
    std::vector<std::shared_ptr<ZUNChatConversationModel>> models;
    std::vector<std::string> peers;
    std::vector<std::shared_ptr<ZUNChatConversationModel>> collected;
    std::vector<std::string> collectedIds, collectedPeers;
    const bool inMemory = drafts->syncronized() && users && users->usersSyncronized();
    for (const auto& conversation : conversationsForRange(location, length)) {
        if (!conversation) continue;
        auto model = updateModelForConversation(conversation);
        const std::string peer = conversationListPeerId(conversation);
        models.push_back(model);
        peers.push_back(peer);
        if (inMemory) {
            if (!model->chatUser)
                model->chatUser = std::dynamic_pointer_cast<ZUNUserInfoModel>(users->userWithId(peer));
            model->draft = drafts->draftWithConversationId(WrenletConversation_zun_identifier(*conversation));
        } else {
            collected.push_back(model);
            collectedIds.push_back(WrenletConversation_zun_identifier(*conversation));
            collectedPeers.push_back(peer);
        }
    }
    std::weak_ptr<ZUNChatConversationListViewController> weak = self<ZUNChatConversationListViewController>();
    auto afterLocal = [weak, models, peers, anyCollected = !collected.empty()] {
        auto self = weak.lock();
        if (!self) return;
        if (anyCollected && self->tableView_) self->tableView_->reloadData();
        self->applyProfiles(models, peers);
    };
    if (collected.empty()) {
        afterLocal();
        return;
    }
    // Both stores from the file, in the background; applied here.
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0),
                   [drafts, users, collected, collectedIds, collectedPeers, afterLocal] {
                       const Json draftTexts = drafts->drafts(collectedIds);
                       const auto stored =
                           users ? users->users(collectedPeers) : std::vector<ZUNSharedDatabase::Record>{};
                       dispatch_async(dispatch_get_main_queue(), [collected, draftTexts, stored, afterLocal] {
                           for (std::size_t i = 0; i < collected.size(); ++i) {
                               if (draftTexts.is_array() && i < draftTexts.size() && draftTexts[i].is_string()) {
                                   collected[i]->draft = draftTexts[i].get<std::string>();
                               }
                               if (i < stored.size() && !collected[i]->chatUser) {
                                   collected[i]->chatUser = std::dynamic_pointer_cast<ZUNUserInfoModel>(stored[i]);
                               }
                           }
                           afterLocal();
                       });
                   });
}

void ZUNChatConversationListViewController::applyProfiles(
    const std::vector<std::shared_ptr<ZUNChatConversationModel>>& models, const std::vector<std::string>& peers) {
    if (peers.empty()) return;
    std::weak_ptr<ZUNChatConversationListViewController> weak = self<ZUNChatConversationListViewController>();
    ZUNHTTPInterfaceManager::sharedManager()->mutiUserInfo(Json(peers), [weak, models, peers](const Json& profiles) {
        auto self = weak.lock();
        if (!self) return;
        std::vector<ZUNSharedDatabase::Record> fresh;
        if (profiles.is_array() && !profiles.empty()) {
            for (std::size_t i = 0; i < profiles.size() && i < models.size(); ++i) {
                if (!profiles[i].is_object()) continue;
                auto profile = ZUNUserInfoModel::modelFromJSON(profiles[i]);
                if (!profile) continue;
                fresh.push_back(profile);
                if (!models[i]->chatUser) models[i]->chatUser = profile;
            }
            if (const auto users = ZUNSharedDatabase::database(); users && !fresh.empty()) {
                dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0),
                               [users, fresh] { users->saveUsers(fresh, true); });
            }
        }
        if (fresh.empty()) {
            for (std::size_t i = 0; i < models.size(); ++i) {
                if (models[i]->chatUser) continue;
                models[i]->chatUser = conversationListStandIn(peers[i]);
                models[i]->chatUserIsStandIn = true;
            }
        }
        if (self->tableView_) self->tableView_->reloadData();
    });
}

std::shared_ptr<UIViewController> ZUNChatConversationListViewController::chatViewControllerForIndexPath(
    NSIndexPath indexPath) {
    const auto conversations = conversationsForRange(static_cast<std::uint64_t>(indexPath.row), 1);
    if (conversations.empty()) return nullptr;
    const auto& services = ZUNChatTaskServices::shared();
    const auto found = conversationMap_.find(WrenletConversation_zun_identifier(*conversations[0]));
    // A stand-in is no record of the peer: the page looks the peer up itself
    // (and does not store the stand-in as the peer's profile).
    if (found != conversationMap_.end() && found->second->chatUser && !found->second->chatUserIsStandIn &&
        services.makeChatPageWithUser) {
        return services.makeChatPageWithUser(found->second->chatUser);
    }
    if (services.makeChatPage) return services.makeChatPage(conversationListPeerId(conversations[0]));
    return nullptr;
}

void ZUNChatConversationListViewController::chatLoginChangedNotification(const NSNotification&) {
    reloadData();
    updateLoadingView();
}

void ZUNChatConversationListViewController::chatDraftChangedNotification(const NSNotification& notification) {
    const Json& info = notification.userInfo();
    const auto id = info.find(ZUNChatDatabaseDraftChangedNotificationConversationKey);
    if (id != info.end() && id->is_string()) {
        const auto found = conversationMap_.find(id->get<std::string>());
        if (found != conversationMap_.end()) {
            const auto draft = info.find(ZUNChatDatabaseDraftChangedNotificationConversationDraftKey);
            found->second->draft =
                draft != info.end() && draft->is_string() ? std::optional(draft->get<std::string>()) : std::nullopt;
        }
    }
    if (tableView_) tableView_->reloadData();
}

void ZUNChatConversationListViewController::updateLoadingView() {
    if (!loadingView_) return;
    if (conversationViewer_ && conversationViewer_->count() > 0) {
        loadingView_->hide();
        return;
    }
    loadingView_->emptyWithTitle(std::string(kEmptyTitle), std::nullopt);
}

void ZUNChatConversationListViewController::logPrivateMessages() {
    if (!conversationViewer_ || conversationViewer_->count() == 0) return;
    const auto info = ZUNUserInfoManager::manager()->userInfo();
    std::optional<std::string> uid = info ? info->userId : std::nullopt;
    std::vector<std::string> codes;
    for (const auto& zone : ZUNCurrentPlayerManager::manager()->zones()) {
        if (zone && zone->code) codes.push_back(*zone->code);
    }
    FlurryWrapper::logPrivateMsgPercentageWithUid(uid, codes);
    GaugewellWrapper::logPrivateMsgPercentageWithUid(uid, codes);
}

NSInteger ZUNChatConversationListViewController::numberOfRowsInSection(UITableView&, NSInteger) {
    return conversationViewer_ ? static_cast<NSInteger>(conversationViewer_->count()) : 0;
}

std::shared_ptr<UITableViewCell> ZUNChatConversationListViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                              NSIndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<ZUNChatConversationTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier(ZUNChatConversationTableViewCell::kReuseIdentifier));
    const auto conversations = conversationsForRange(static_cast<std::uint64_t>(indexPath.row), 1);
    if (cell && !conversations.empty()) cell->setData(updateModelForConversation(conversations[0]));
    return cell;
}

UITableViewCellEditingStyle ZUNChatConversationListViewController::editingStyleForRowAtIndexPath(UITableView&,
                                                                                                 NSIndexPath) {
    return UITableViewCellEditingStyleDelete;
}

std::optional<std::string> ZUNChatConversationListViewController::titleForDeleteConfirmationButtonForRowAtIndexPath(
    UITableView&, NSIndexPath) {
    return std::string(kDeleteTitle);
}

void ZUNChatConversationListViewController::commitEditingStyle(UITableView&, UITableViewCellEditingStyle style,
                                                               NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    if (style != UITableViewCellEditingStyleDelete) return;
    const auto conversations = conversationsForRange(static_cast<std::uint64_t>(indexPath.row), 1);
    if (conversations.empty()) return;
    conversationMap_.erase(WrenletConversation_zun_identifier(*conversations[0]));
    conversationManager_->deleteConversation(conversations[0]->chatAccount());
}

void ZUNChatConversationListViewController::didSelectRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto chat = chatViewControllerForIndexPath(indexPath);
    const auto navigation = navigationController();
    if (chat && navigation) navigation->pushViewController(chat, true);
}

void ZUNChatConversationListViewController::conversationViewerWillChangeContent(WrenletConversationViewer&) {
    if (tableView_) tableView_->beginUpdates();
}

void ZUNChatConversationListViewController::conversationViewerDidAddConversation(
    WrenletConversationViewer&, const std::shared_ptr<WrenletConversation>&, std::uint64_t index) {
    updateConversationAdditionalDataInRange(index, 1);
    if (tableView_) {
        tableView_->insertRowsAtIndexPaths({NSIndexPath::indexPathForRow(static_cast<NSInteger>(index), 0)},
                                           UITableViewRowAnimationNone);
    }
    logPrivateMessages();
}

void ZUNChatConversationListViewController::conversationViewerDidUpdateConversation(
    WrenletConversationViewer&, const std::shared_ptr<WrenletConversation>& conversation, std::uint64_t index) {
    if (!tableView_) return;
    auto cell = std::dynamic_pointer_cast<ZUNChatConversationTableViewCell>(
        tableView_->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(static_cast<NSInteger>(index), 0)));
    if (cell) cell->updateData(updateModelForConversation(conversation));
}

void ZUNChatConversationListViewController::conversationViewerDidDeleteConversation(
    WrenletConversationViewer&, const std::shared_ptr<WrenletConversation>&, std::uint64_t index) {
    if (tableView_) {
        tableView_->deleteRowsAtIndexPaths({NSIndexPath::indexPathForRow(static_cast<NSInteger>(index), 0)},
                                           UITableViewRowAnimationNone);
    }
}

void ZUNChatConversationListViewController::conversationViewerDidChangeContent(WrenletConversationViewer&) {
    if (tableView_) tableView_->endUpdates();
    updateLoadingView();
}
