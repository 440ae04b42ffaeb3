#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIViewControllerPreviewing.h"
#include "Wrenlet/Messages/WrenletConversationManager.h"

class NSNotification;
class WrenletConversation;
class ZUNChatConversationModel;
class ZUNLoadingView;

// The user's private-message conversations: one row per conversation of the
// logged-in chat account, newest activity first, as the chat library's live
// list orders them, with the peer's profile (from the shared user table,
// refreshed from the server in batches; "游戏热爱者" when unknown), the
// draft or the last message's preview, its time and marks, and the unread
// count. Tapping a row opens the chat; deleting one deletes the conversation
// from the library (its draft stays). "还没任何私信" shows while there is
// nothing.
//
// The list is rebuilt on every chat account change. Main thread only;
// drafts and stored profiles are read on a global queue and applied to the
// row models on the main thread. On system 9.0 and later a firm press on a row
// previews its chat; pressing on pushes it.
class ZUNChatConversationListViewController : public ZUNUIViewController,
                                              public UITableViewDataSource,
                                              public UITableViewDelegate,
                                              public WrenletConversationViewerDelegate,
                                              public UIViewControllerPreviewingDelegate {
public:
    static constexpr const char* kEmptyTitle = "还没任何私信";
    static constexpr const char* kStandInNickname = "游戏热爱者";
    static constexpr const char* kDeleteTitle = "删除";

    // With the chat library's conversation manager.
    static std::shared_ptr<ZUNChatConversationListViewController> create();
    // Registers create() under the class name (no arguments).
    static void registerScreen();
    // With another manager and account test (tests).
    static std::shared_ptr<ZUNChatConversationListViewController> initWithConversationManager(
        std::shared_ptr<WrenletConversationManager> manager, std::function<bool()> hasChatAccount);
    ZUNChatConversationListViewController(std::shared_ptr<WrenletConversationManager> manager,
                                          std::function<bool()> hasChatAccount);
    ~ZUNChatConversationListViewController() override;

    long updateBatchCount = 30;

    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ZUNLoadingView>& loadingView() const { return loadingView_; }
    const std::shared_ptr<WrenletConversationViewer>& conversationViewer() const { return conversationViewer_; }
    const std::map<std::string, std::shared_ptr<ZUNChatConversationModel>>& conversationMap() const {
        return conversationMap_;
    }

    void reloadData();
    void updateConversationAdditionalDataInRange(std::uint64_t location, std::uint64_t length);
    std::shared_ptr<ZUNChatConversationModel> updateModelForConversation(
        const std::shared_ptr<WrenletConversation>& conversation);
    std::vector<std::shared_ptr<WrenletConversation>> conversationsForRange(std::uint64_t location,
                                                                            std::uint64_t length) const;
    // The chat page of a row (through the chat task services).
    std::shared_ptr<UIViewController> chatViewControllerForIndexPath(NSIndexPath indexPath);
    void chatLoginChangedNotification(const NSNotification& notification);
    void chatDraftChangedNotification(const NSNotification& notification);
    void updateLoadingView();
    // Registers the table for firm-press previews (system 9.0 and later).
    void registerPeek();
    std::shared_ptr<UIViewControllerPreviewing> previewingContext() const { return previewingContext_.lock(); }

    // Firm-press previews: the chat of the row pressed, marked as previewing until committed.
    std::shared_ptr<UIViewController> previewingContextViewControllerForLocation(
        const std::shared_ptr<UIViewControllerPreviewing>& context, CGPoint location) override;
    void previewingContextCommitViewController(const std::shared_ptr<UIViewControllerPreviewing>& context,
                                               const std::shared_ptr<UIViewController>& controller) override;

    // UIViewController.
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Table.
    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    bool canEditRowAtIndexPath(UITableView&, NSIndexPath) override { return true; }
    bool respondsToCommitEditingStyle() const override { return true; }
    void commitEditingStyle(UITableView& tableView, UITableViewCellEditingStyle style, NSIndexPath indexPath) override;
    UITableViewCellEditingStyle editingStyleForRowAtIndexPath(UITableView&, NSIndexPath) override;
    std::optional<std::string> titleForDeleteConfirmationButtonForRowAtIndexPath(UITableView&, NSIndexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;

    // The live list.
    void conversationViewerWillChangeContent(WrenletConversationViewer&) override;
    void conversationViewerDidAddConversation(WrenletConversationViewer&, const std::shared_ptr<WrenletConversation>&,
                                              std::uint64_t index) override;
    void conversationViewerDidUpdateConversation(WrenletConversationViewer&,
                                                 const std::shared_ptr<WrenletConversation>&,
                                                 std::uint64_t index) override;
    void conversationViewerDidDeleteConversation(WrenletConversationViewer&,
                                                 const std::shared_ptr<WrenletConversation>&,
                                                 std::uint64_t index) override;
    void conversationViewerDidChangeContent(WrenletConversationViewer&) override;

private:
    void logPrivateMessages();
    void applyProfiles(const std::vector<std::shared_ptr<ZUNChatConversationModel>>& models,
                       const std::vector<std::string>& peers);

    std::shared_ptr<WrenletConversationManager> conversationManager_;
    std::function<bool()> hasChatAccount_;
    std::shared_ptr<WrenletConversationViewer> conversationViewer_;
    std::map<std::string, std::shared_ptr<ZUNChatConversationModel>> conversationMap_;
    std::shared_ptr<UITableView> tableView_;
    std::shared_ptr<ZUNLoadingView> loadingView_;
    std::weak_ptr<UIViewControllerPreviewing> previewingContext_;
};
