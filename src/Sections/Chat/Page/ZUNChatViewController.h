#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UICollectionViewFlowLayout.h"
#include "Sections/Chat/Page/ZUNChatDateRows.h"
#include "Sections/Chat/Page/ZUNChatItemHeights.h"
#include "Sections/Chat/Page/ZUNChatPeerManager.h"
#include "Sections/Chat/Page/ZUNChatViewControllerCollectionViewChange.h"
#include "Wrenlet/Messages/WrenletMessageViewer.h"

class NSNotification;
class UIVisualEffectView;
class WrenletAccount;
class WrenletConversationManager;
class WrenletMessageManager;
class ZUNChatCollectionViewFlowLayout;
class ZUNChatFriendRequestView;
class ZUNInputChatViewController;
class ZUNChatMessageModel;
class ZUNUICollectionView;
class ZUNUserInfoModel;

// The cell data of one message row: its model (the same object for the
// message's whole life on the page) and its height (0: not computed yet).
struct ZUNChatViewControllerCellData {
    std::shared_ptr<ZUNChatMessageModel> model;
    double height = 0;
};

// The private chat with one other user: the conversation's messages from the
// chat library's live message list, oldest first, in one collection-view
// section, with a date row in front of every group of messages that lie
// close together in time (see ZUNChatDateRows). The page keeps no message
// list of its own: it maps the live list's indexes onto items and follows
// its change batches — a single change item by item (the scroll position
// kept), a history batch with the visible content held in place, anything
// else by rebuilding the date rows and reloading.
//
// Cell data is keyed by the message's stored row, not its message id: a
// received message may come without an id, and two such messages must not
// share one row's model or height.
//
// Around the list: the composer (a child controller whose view rides on the
// keyboard) at the bottom, and the friend-request bar under the navigation
// bar while the two users are not friends. The list's insets follow both:
// the top one the bar (when shown) and the top layout guide, the bottom one
// the composer's top edge. Showing the keyboard brings the newest message
// into view; tapping or dragging the list takes the keyboard away. Older
// messages load when the user nears the top (the load-more control shows no
// indicator). An avatar tap opens that user's homepage.
//
// The list is the conversation of the own chat account: the chat library's,
// or, before the chat login has its account (a page opened right after the
// app login), the logged-in user's, so that what is written meanwhile shows;
// it loads again when the chat account changes. The title is the peer's
// nickname, with "(离线)" while the chat is not connected.
//
// Opened with a user id or a user record, and pushed. Main thread only.
class ZUNChatViewController : public ZUNUIViewController,
                              public UICollectionViewDataSource,
                              public UICollectionViewDelegateFlowLayout,
                              public WrenletMessageViewerDelegate {
public:
    static constexpr const char* kScreenClassName = "ZUNChatViewController";
    static constexpr std::int64_t kMessageBatchCount = 20;
    static constexpr std::int64_t kHistoryMessageBatchCount = 20;
    static constexpr double kSectionIntervals = 3600;

    // None for an empty id / no record.
    static std::shared_ptr<ZUNChatViewController> initWithUserId(const std::string& userId);
    static std::shared_ptr<ZUNChatViewController> initWithUserInfo(const std::shared_ptr<ZUNUserInfoModel>& user);
    // Registers the screen by its class name: {"userInfo": a profile object
    // with an id} or {"user_id": text}; anything else makes none.
    static void registerScreen();

    ZUNChatViewController(PassKey<ZUNChatViewController>, std::shared_ptr<WrenletAccount> chatAccount);
    ~ZUNChatViewController() override;

    // The chat library's managers the page reads (the shared library's by
    // default). Set before the view loads.
    void setChatManagers(std::shared_ptr<WrenletMessageManager> messageManager,
                         std::shared_ptr<WrenletConversationManager> conversationManager);

    std::string userId() const;
    const std::shared_ptr<WrenletAccount>& chatAccount() const { return chatAccount_; }
    const std::shared_ptr<ZUNUserInfoModel>& chatUser() const { return chatUser_; }
    // The peer's record and friendship, which the page shows.
    const std::shared_ptr<ZUNChatPeerManager>& peerManager() const { return peer_; }
    void setChatUser(const std::shared_ptr<ZUNUserInfoModel>& user);
    bool previewing() const { return previewing_; }
    // A peek preview shows no composer.
    void setPreviewing(bool previewing);
    bool layoutInitialized() const { return layoutInitialized_; }
    const std::shared_ptr<ZUNInputChatViewController>& inputChatViewController() const {
        return inputChatViewController_;
    }
    const std::shared_ptr<ZUNChatFriendRequestView>& requestHeaderView() const { return requestHeaderView_; }
    // Null where blur is not available.
    const std::shared_ptr<UIVisualEffectView>& requestHeaderBackgroundView() const;
    const std::shared_ptr<ZUNUICollectionView>& collectionView() const { return collectionView_; }
    const std::shared_ptr<WrenletMessageViewer>& messageViewer() const { return messageViewer_; }
    const ZUNChatDateRows& titleIndexSet() const { return titleIndexSet_; }
    const std::set<NSIndexPath>& indexPathsForModelJustAdded() const { return indexPathsForModelJustAdded_; }
    ZUNChatViewControllerCollectionViewChange& currentChange() { return currentChange_; }

    // The row's cell data, its model given the latest message instance.
    ZUNChatViewControllerCellData& updateDataForMessage(const std::shared_ptr<WrenletMessage>& message);
    bool isTitleAtIndexPath(NSIndexPath indexPath) const { return titleIndexSet_.isTitle(indexPath.item()); }
    std::int64_t messageIndexForIndexPath(NSIndexPath indexPath) const;
    NSIndexPath indexPathForMessageIndex(std::int64_t index) const;

    // Loads the conversation anew (the view does it 0.05 s after loading).
    void reloadData();
    // Asks the live list for older messages (the load-more control's action).
    void loadHistoryMessage();
    // The list's insets from the bar and the composer; the content keeps its
    // place on screen as far as the new bottom allows (unless the user holds
    // the list or is typing).
    void adjustCollectionViewContentInsets();
    // Asks the server for the relation with the peer and shows the bar for
    // it (hidden for friends and on failure).
    void updateFriendRequestHeader();
    void showFriendRequest(bool show, bool animated);
    void scrollCollectionViewToBottom(bool animated);
    bool collectionViewNearBottom() const;
    bool collectionViewAtBottom() const;

    void deleteMessage(const std::shared_ptr<ZUNChatMessageModel>& model);
    void retryMessage(const std::shared_ptr<ZUNChatMessageModel>& model);
    // The homepage of the model's user (one's own for one's own messages).
    void openUserHomepage(const std::shared_ptr<ZUNChatMessageModel>& model);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewWillLayoutSubviews() override;
    void viewDidLayoutSubviews() override;

    NSInteger numberOfItemsInSection(UICollectionView& collectionView, NSInteger section) override;
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                 NSIndexPath indexPath) override;
    std::optional<CGSize> sizeForItemAtIndexPath(UICollectionView& collectionView, UICollectionViewLayout& layout,
                                                 NSIndexPath indexPath) override;
    void willDisplayCell(UICollectionView& collectionView, UICollectionViewCell& cell, NSIndexPath indexPath) override;
    void scrollViewDidScroll(UIScrollView& scrollView) override;
    void scrollViewDidScrollToTop(UIScrollView& scrollView) override;

    void messageViewerWillChangeContent(WrenletMessageViewer& viewer) override;
    void messageViewerDidAddMessage(WrenletMessageViewer& viewer, const std::shared_ptr<WrenletMessage>& message,
                                    std::uint64_t index) override;
    void messageViewerDidUpdateMessage(WrenletMessageViewer& viewer, const std::shared_ptr<WrenletMessage>& message,
                                       const std::shared_ptr<WrenletMessage>& oldMessage, std::uint64_t index) override;
    void messageViewerDidDeleteMessage(WrenletMessageViewer& viewer, const std::shared_ptr<WrenletMessage>& message,
                                       std::uint64_t index) override;
    void messageViewerDidChangeContent(WrenletMessageViewer& viewer) override;

private:
    void createInputTextView();
    void createFriendRequestHeaderView();
    void updateUIForPreviewingState();
    void keyboardWillShow(const NSNotification& notification);
    void keyboardWillHide(const NSNotification& notification);
    void keyboardFrameChanged(const NSNotification& notification, bool scrollCollectionViewToBottom);
    void hideChatItemMenu();
    void requestFriendship();
    void setLoadMoreEnabled(bool enabled);
    void updateTitle();
    // The own account whose conversation the list shows: the chat library's,
    // else the logged-in user's chat account; none while logged out.
    std::shared_ptr<WrenletAccount> ownAccount() const;
    // The chat account changed: the title, and the list loaded again when it
    // showed another own account's conversation (or none).
    void chatAccountChanged();
    // Binds the peer manager's answers to the page.
    void bindPeer();
    void clearData();
    std::int64_t messageCount() const;
    ZUNChatDateRows::TimeAt timeAt();
    void updateDataFromMessageViewer();
    void commitCollectionViewChange();
    void insertMessage(const std::shared_ptr<WrenletMessage>& message, std::int64_t index);
    void deleteMessage(const std::shared_ptr<WrenletMessage>& message, std::int64_t index);
    void insertHistoryMessages(std::int64_t added);
    void updateCellAtIndexPath(NSIndexPath indexPath);
    void reloadCollectionViewAndLayout();
    std::shared_ptr<WrenletMessageManager> messageManager() const;

    std::shared_ptr<WrenletAccount> chatAccount_;
    std::shared_ptr<ZUNUserInfoModel> chatUser_;
    std::shared_ptr<ZUNChatPeerManager> peer_ = std::make_shared<ZUNChatPeerManager>();
    bool previewing_ = false;
    bool layoutInitialized_ = false;
    std::shared_ptr<ZUNInputChatViewController> inputChatViewController_;
    std::shared_ptr<ZUNChatFriendRequestView> requestHeaderView_;
    // The load-more control exists (after the first load) and whether it
    // should be on (a live list is shown).
    bool loadMoreInstalled_ = false;
    bool loadMoreEnabled_ = false;
    std::shared_ptr<WrenletMessageManager> messageManager_;
    std::shared_ptr<WrenletConversationManager> conversationManager_;
    std::shared_ptr<ZUNChatCollectionViewFlowLayout> layout_;
    std::shared_ptr<ZUNUICollectionView> collectionView_;
    std::shared_ptr<WrenletMessageViewer> messageViewer_;
    ZUNChatDateRows titleIndexSet_{kSectionIntervals};
    // By stored row; the list asks for every row's size at each layout pass.
    std::unordered_map<std::int64_t, ZUNChatViewControllerCellData> dataMap_;
    // The items' heights (see ZUNChatItemHeights), from dataMap_ and the
    // date rows.
    ZUNChatItemHeights heights_{titleIndexSet_};
    std::set<NSIndexPath> indexPathsForModelJustAdded_;
    ZUNChatViewControllerCollectionViewChange currentChange_;
    std::shared_ptr<NSObject> connectionObserver_;
    std::shared_ptr<NSObject> accountObserver_;
    // The conversation was loaded once (the view's first load is 0.05 s
    // after it loads).
    bool loaded_ = false;
};
