#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "General/Media/ZUNImageZoomTransition.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "General/Web/Bridge/KWBUIWebViewJSBridge.h"
#include "General/Web/Bridge/ZUNPageFunction.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/PlatformObservable.h"
#include "Platform/UIKit/UIActionSheet.h"
#include "Platform/WebKit/UIWebView.h"

class NSNotification;
class UIBarButtonItem;
class UIButton;
class UIColor;
class UIImage;
class UIView;
class ZUNWebImageModel;
class ZUNWebPageCommentList;
class ZUNWebPagePlayerWrap;
class ZUNShareWebPageModel;
class ZUNUIWebView;

// The screen of one web page: a local template of the static-files package
// ("html://html/ps/html/<name>") or a page on "http"/"https", with its
// loading placeholder, a close button once the page has history, and the
// page's commands on the JS bridge (registered when the view loads).
//
// Construction: init() (or make<Subclass>()) builds the view at once, so the
// web view exists and setting url loads the page straight away. After every
// finished load the page gets init({"host": ...}) and setup(<dataForSetup>).
// Pages that match the ticket white list are loaded with the login ticket
// appended as "coinrail_ticket" (fetched for every load).
//
// Ownership: the controller owns its ZUNUIWebView, which owns its bridge
// delegate; the delegate reaches the controller weakly. Main thread only.
class ZUNWebViewController : public ZUNUIViewController,
                             public UIWebViewDelegate,
                             public ZUNLoadingViewDelegate,
                             public KWBUIWebViewJSBridgeHandler,
                             public ZUNWillGoBack,
                             public UIActionSheetDelegate,
                             public ZUNImageZoomTransitionSource {
public:
    // The "init" of the page: a plain web page screen with its view loaded.
    static std::shared_ptr<ZUNWebViewController> init();
    // The same for a subclass (default-constructible): constructed, then
    // finishInit() (its viewDidLoad runs inside).
    template <typename T>
    static std::shared_ptr<T> make() {
        auto controller = std::make_shared<T>();
        controller->finishInit();
        return controller;
    }

    ZUNWebViewController();
    ~ZUNWebViewController() override;

    // --- Properties ---
    const std::shared_ptr<ZUNUIWebView>& webView() const { return webView_; }
    const std::shared_ptr<ZUNLoadingView>& loadingView() const { return loadingView_; }
    bool isWebDidFinish() const { return isWebDidFinish_; }
    const Json& dataForSetup() const { return dataForSetup_; }
    void setDataForSetup(Json data) { dataForSetup_ = std::move(data); }
    const Json& entry() const { return entry_; }
    void setEntry(Json entry) { entry_ = std::move(entry); }
    const std::string& url() const { return url_; }
    // Ignored unless a non-empty text; otherwise stored and, once the view
    // has loaded, the page loads at once.
    void setUrl(const Json& url);
    void setUrl(const std::string& url) { setUrl(Json(url)); }
    bool standalone() const { return standalone_; }
    // True: the page lies under the navigation bar (top inset of its height).
    void setStandalone(bool standalone);
    std::shared_ptr<UIViewController> containerViewController() const { return containerViewController_.lock(); }
    void setContainerViewController(const std::shared_ptr<UIViewController>& controller) {
        containerViewController_ = controller;
    }
    double yOffset() const { return yOffset_; }
    void setYOffset(double offset) { yOffset_ = offset; }
    // The embedded comment list (none until the page asks for comments).
    const std::shared_ptr<ZUNWebPageCommentList>& commentViewController() const { return commentViewController_; }
    bool showComment() const { return commentViewController_ != nullptr; }
    const std::optional<NSURLRequest>& loadingRequest() const { return loadingRequest_; }
    const std::shared_ptr<UIBarButtonItem>& closeButton() const { return closeButton_; }
    // The name of the function the page asked to be called when it is shown
    // again ("" for none).
    std::string launchCallback() const { return launchCallback_ ? launchCallback_->name : std::string(); }
    bool isViewDidAppear() const { return isViewDidAppear_; }
    bool isFullScreen() const { return isFullScreen_; }

    // --- Life cycle ---
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    bool prefersStatusBarHidden() const override { return isFullScreen_; }

    void setupObserver();
    void reloadWebContent(const NSNotification& notification);

    // The page's body height: "$('body').height()" when the page answers a
    // positive integer, else the scroll view's content height.
    double HTMLBodyHeight();
    // Without comments the web view fills the screen; with them it is the
    // comment table's header, table width by the height.
    virtual void updateWebviewFrame(double height);

    bool willGoBack() override;
    void customLeftNavigationBarItems();
    void setNavigationBarHidden(bool hidden);
    void close();

    // url without its query (the "?" stays).
    std::string removeQueryString() const;
    bool checkNeedTicket() const;
    void loadWebContent();
    void evaluateJsForSetup();
    // Calls the page function F with the parameters (a non-empty object) or
    // none, defining F as an empty function first when the page lacks it.
    void callWebService(const std::string& function, const Json& params);

    static bool isSchemeOfHTTPProtocol(const std::string& scheme);
    static bool isSchemeOfHTTPProtocolAndLocalHtml(const std::string& scheme);

    // --- The web view's delegate (through the bridge delegate) ---
    bool shouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest& request,
                                    UIWebViewNavigationType navigationType) override;
    void webViewDidStartLoad(UIWebView& webView) override;
    void didFailLoadWithError(UIWebView& webView, const NSErrorPtr& error) override;
    void webViewDidFinishLoad(UIWebView& webView) override;

    void loadingViewDidTap(ZUNLoadingView& loadingView) override;

    // --- The page's commands ---
    // Registers an owner's command with the web view's bridge delegate.
    bool addAction(const std::string& operation, const std::string& command);
    // Registers the command table; true.
    virtual bool addActions();
    Operation bridgeOperation(const std::string& name) override;
    std::string bridgeHandlerClassName() const override { return "ZUNWebViewController"; }

    void setNavigationTitle(const Json& data);
    void setHeight(const Json& data);
    void launchHtml(const Json& data);
    void launchEntry(const Json& data);
    void loadingFailed(const Json& data);
    void launchGameDetail(const Json& data);
    void downloadGame(const Json& data);
    void popViewController(const Json& data);
    void hideLoadingView(const Json& data);
    void setWebViewOffset(const Json& data);
    void copyData(const Json& data);
    void showTips(const Json& data);
    void verifiedUserInfo(const Json& data);
    // --- Photos and videos (ZUNWebViewControllerMedia.cpp) ---
    // "video/play": the video in the player wrapper of ZUNWebPageServices
    // (a visible "not available" without one), starting from the poster's
    // rectangle, with a cover (tag kVideoCoverViewTag) over the poster until
    // the player closes.
    void playVideo(const Json& data);
    // "photos/show": the photo browser on the page's images; with "offset" it
    // zooms out of the page (this controller is the transition source), else
    // it is pushed. Leaving it by a tap restores the page's scroll position.
    void showPhotos(const Json& data);
    static constexpr long kVideoCoverViewTag = 101;
    const std::vector<std::shared_ptr<ZUNWebImageModel>>& targetImages() const { return targetImages_; }
    long targetImageIndex() const { return targetImageIndex_; }
    const std::shared_ptr<ZUNWebPagePlayerWrap>& playerWrap() const { return playerWrap_; }
    // The page's "get_offset(i)" as a rectangle in page coordinates; zero
    // when the page gives no JSON object.
    CGRect rectInWebviewForImageAtIndex(unsigned long index);
    // The zoom-transition source's answers.
    std::shared_ptr<UIImage> snapshotImageWithImageIndex(long index);
    std::shared_ptr<UIImage> snapshotImageWithinFrame(CGRect frame);
    std::shared_ptr<UIImage> imageZoomTransitionSourceImage() override;
    std::shared_ptr<UIImage> imageZoomTransitionSourceImageForContext(const Json& context) override;
    CGRect imageZoomTransitionSourceImageFrame() override;
    CGRect imageZoomTransitionSourceImageFrameForContext(const Json& context) override;
    std::shared_ptr<UIColor> imageZoomTransitionSourcePlaceholderColor() override;
    std::shared_ptr<UIView> imageZoomTransitionSourcePlaceholderSuperview() override;
    // Aspect fill.
    std::optional<UIViewContentMode> imageZoomTransitionSourceContentMode() override {
        return UIViewContentModeScaleAspectFill;
    }
    std::optional<UIViewContentMode> imageZoomTransitionSourceContentModeForContext(const Json&) override {
        return UIViewContentModeScaleAspectFill;
    }

    // --- Comments and debate articles (ZUNWebViewControllerComments.cpp) ---
    // The comment list comes from ZUNWebPageServices::makeCommentList; without
    // it the comment commands show a visible "not available".
    // Embeds a new comment list with the page as its table's header; false
    // (after the "not available") when there is no comment list.
    bool displayComment();
    // "load_comment": an object's comments ("id", "type", the image options).
    virtual void loadComment(const Json& data);
    // "load_pk_comment": a debate article's comments and its vote state.
    void pkLoadComment(const Json& data);
    // Asks the server how the user voted; completion after a success only.
    void checkPKSupportState(std::function<void()> completion);
    // The user sent a comment with the side tag: the latest such check may
    // offer to vote for that side (within 120 s, not voted, not ended).
    void pkCommentSentWithTag(const std::string& tag);
    // "pk_supported": the page reports the user's vote.
    void pkSupported(const Json& data);
    // 0 no debate, 1 vote state unknown, 2 not voted, 3 red ("article-pk0"),
    // 4 blue.
    long pkSupportState() const { return pkSupportState_; }
    bool pkFinished() const { return pkFinished_; }
    const std::string& pkArticle() const { return pkArticle_; }
    unsigned long pkCheckStateSequenceNo() const { return pkCheckStateSequenceNo_; }
    // The vote offer's "是".
    void actionSheetClickedButtonAtIndex(const std::shared_ptr<UIActionSheet>& sheet, long buttonIndex) override;

    // --- Bookmark and share buttons (right items, tags 1 share, 2 bookmark) ---
    static constexpr long kShareButtonTag = 1;
    static constexpr long kBookmarkButtonTag = 2;
    static constexpr const char* kBookmarkDidChangeNotification = "ZUNBookmarkDidChangeNotification";
    static constexpr const char* kBookmarkIdentifyKey = "ZUNBookmarkIdentify";
    static constexpr const char* kBookmarkActionKey = "ZUNBookmarkAction";
    // "bookmark/set_value": the state and identifier; shows or updates the
    // bookmark button.
    void setBookmarked(const Json& data);
    // "set_share_data": the share button's payload; shows the button.
    void setShareData(const Json& data);
    // "share_web" and "share": shares the payload at once.
    void shareWebPage(const Json& data);
    void addNavigationRightButtonItem(const std::shared_ptr<UIBarButtonItem>& item);
    std::shared_ptr<UIBarButtonItem> checkBarButtonItemWithViewTag(long tag) const;
    // The bookmark button's tap: asks for a login first when needed.
    void bookmark(const std::shared_ptr<UIButton>& button);
    // Toggles the bookmark on the server (not without network).
    void operateBookmark(const std::shared_ptr<UIButton>& button);
    void postBookmarkNotification(long action);
    // The share button's tap.
    void share();
    bool isBookmarked() const { return isBookmarked_; }
    const std::optional<std::string>& bookmarkId() const { return bookmarkId_; }
    const std::shared_ptr<ZUNShareWebPageModel>& shareContent() const { return shareContent_; }
    std::string callbackAfterSharing() const {
        return callbackAfterSharing_ ? callbackAfterSharing_->name : std::string();
    }

    // Hooks for subclasses.
    virtual void commentCountChanged(unsigned long total) { (void)total; }

protected:
    // The second half of init: standalone, the view (viewDidLoad), no
    // automatic scroll-view insets.
    void finishInit();
    // Reports a command whose feature is not in this build.
    void commandNotAvailable(const std::string& command, const std::string& what);

private:
    void setIsWebDidFinish();
    void setIsViewDidAppear();
    void updateTitleFromPage();
    void loadWithTicket();
    void countPageView();
    void applyContentInset();

    std::shared_ptr<ZUNUIWebView> webView_;
    std::shared_ptr<ZUNLoadingView> loadingView_;
    bool isWebDidFinish_ = false;
    Json dataForSetup_;
    Json entry_;
    std::string url_;
    bool standalone_ = false;
    std::weak_ptr<UIViewController> containerViewController_;
    double yOffset_ = 0;

    std::optional<NSURLRequest> loadingRequest_;
    std::shared_ptr<UIBarButtonItem> closeButton_;
    // Callbacks are functions of the page that named them, called only while
    // that document is on screen (ZUNPageFunction).
    std::optional<ZUNPageFunction> pageFunction(const std::string& name) const;
    std::optional<ZUNPageFunction> launchCallback_;
    long pkSupportState_ = 0;
    unsigned long pkCheckStateSequenceNo_ = 0;
    bool pkFinished_ = false;
    std::string pkArticle_;
    std::string pkOfferedTag_;
    bool isBookmarked_ = false;
    std::optional<std::string> bookmarkId_;
    std::shared_ptr<ZUNShareWebPageModel> shareContent_;
    std::optional<ZUNPageFunction> callbackAfterSharing_;
    bool isFullScreen_ = false;
    std::shared_ptr<ZUNWebPageCommentList> commentViewController_;
    std::shared_ptr<ZUNWebPagePlayerWrap> playerWrap_;
    std::vector<std::shared_ptr<ZUNWebImageModel>> targetImages_;
    long targetImageIndex_ = 0;
    bool isViewDidAppear_ = false;
    bool pageViewCounted_ = false;
    PlatformObservation contentSizeObservation_;
};
