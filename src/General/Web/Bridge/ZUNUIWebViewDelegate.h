#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/Web/Bridge/ZUNPageFunction.h"
#include "General/Web/Bridge/ZUNUIWebViewJSBridge.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/WebKit/UIWebView.h"

class UITextField;
class ZUNNativeCallWhiteListModel;

// The game zone the user is in, as the login information names it: the
// game's code and the identifier of the role chosen for it (none without a
// chosen role). The game zones install the provider at launch.
struct ZUNWebBridgeZoneGame {
    std::string code;
    std::optional<std::string> roleIdentifier;
};

// The navigation delegate a web view puts in front of its owner: ordinary
// page loads ("html", "http", "https", "itms") go on to the owner; bridge
// URLs are never loaded, but routed to commands when the page may call the
// app; every other scheme is refused.
//
// Four bridges, tried in this order: the owner's "zunjs" commands
// (delegateBridge, filled with addAction), this object's "zunjs" commands
// (selfBridge), this object's and the owner's "qwds-mobile-js" commands. The
// owner handles its commands when it is a KWBUIWebViewJSBridgeHandler.
//
// A bridge URL whose path holds a dot segment ("." or "..", plainly or
// percent-encoded in any case: "/../", "/%2e%2e/", "/%2E./", "/.%2e/",
// "/./", "/%2e/") reaches nothing, whatever the page: the router reads the
// URL as written, so a gate must never judge it as resolved.
//
// A bridge URL reaches the bridges when the native-API gate lets the page's
// site call it (local templates always; web pages as the white list says,
// matched on the parsed site); otherwise only the owner's bridge, and only
// when the launch-entry gate lets that URL through. The page's site is the
// document on screen, never a page that was only asked for: a page that
// starts a navigation to a trusted site and calls the app while that load
// is pending, or after it failed, is still judged as itself.
//
// The app's own commands (every page of every ZUNUIWebView): the login state
// and profile, the login pop-up, the server's host, request signatures,
// alerts, whether an app is installed, and the list of commands. Each takes
// the command's data object and answers through its "callback" (nothing
// when the data is not an object).
//
// Answers go to the page that asked and to no other: a command's callback
// names a function of the page whose request is being handled
// (pageFunction: an identifier path, see ZUNPageFunction, refused otherwise),
// and it is called, never evaluated, only while that document is still the
// one on screen (ZUNCallPageFunction). Replies to the page are queued on the
// main queue. Main thread only.
class ZUNUIWebViewDelegate : public NSObject,
                             public UIWebViewDelegate,
                             public KWBUIWebViewJSBridgeHandler,
                             public UIAlertViewDelegate {
public:
    // Both held weakly.
    static std::shared_ptr<ZUNUIWebViewDelegate> initWithDelegate(const std::weak_ptr<UIWebViewDelegate>& delegate,
                                                                  const std::weak_ptr<UIWebView>& webView);
    ~ZUNUIWebViewDelegate() override;

    std::shared_ptr<UIWebViewDelegate> delegate() const { return delegate_.lock(); }
    std::shared_ptr<UIWebView> webView() const { return webView_.lock(); }
    ZUNUIWebViewJSBridge& selfBridge() const { return *selfBridge_; }
    ZUNUIWebViewJSBridge& delegateBridge() const { return *delegateBridge_; }
    ZUNUIWebViewJSBridge& qwdsMobileSelfBridge() const { return *qwdsMobileSelfBridge_; }
    ZUNUIWebViewJSBridge& qwdsMobileDelegateBridge() const { return *qwdsMobileDelegateBridge_; }
    // The site of the page on screen as last recorded (see
    // topLevelSiteOfRequest).
    const std::string& topLevelSite() const { return topLevelSite_; }

    // Registers an owner's command: operation is its name with one trailing
    // colon ("share:"); command the text after "zunjs://" (matched as a
    // prefix, taken literally). A command registered again keeps its place.
    bool addAction(const std::string& operation, const std::string& command);
    bool validateDelegateAction(const std::string& operation) const;

    bool shouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest& request,
                                    UIWebViewNavigationType navigationType) override;
    void webViewDidStartLoad(UIWebView& webView) override;
    void webViewDidFinishLoad(UIWebView& webView) override;
    void didFailLoadWithError(UIWebView& webView, const NSErrorPtr& error) override;

    // The site the gates judge a request by: the address of the document on
    // screen in the web view ("html", "http" or "https"; "" otherwise or
    // before any), recorded when that document arrived (UIWebView's
    // documentURL), never the address of a load still pending or one that
    // failed. A sub-frame request names the document it sits in; when that
    // is not the document on screen, the request has no site ("").
    const std::string& topLevelSiteOfRequest(const NSURLRequest& request);
    // The function a page names in the request being handled now (see
    // topLevelSiteOfRequest: the document on screen, when the request speaks
    // for it). None for an empty name; none, with a line in the app event log,
    // for a name that is not an identifier path or outside the handling of a
    // request of the page on screen.
    std::optional<ZUNPageFunction> pageFunction(const std::string& name) const;
    // Calls the function with one argument, the parameters (null for none),
    // on a later turn of the main queue, when its page is still on screen
    // (ZUNCallPageFunction); nothing for none. The first form names the
    // function in the request being handled (pageFunction); answers given
    // later name it with pageFunction while the request is handled.
    void callJSWithFunction(const std::string& function, const Json& parameters);
    void callJSWithFunction(const std::optional<ZUNPageFunction>& function, const Json& parameters);
    // Whether a bridge URL's path holds a dot segment (see above).
    static bool bridgeURLHasDotSegment(const NSURL& url);

    // The gates.
    bool checkSite(const std::string& site, const NSURL& url) const;
    bool canCallLaunchEntry(const NSURL& url) const;

    // This object's own operations (the app's commands) by name; empty until
    // they are installed with setOwnOperation.
    Operation bridgeOperation(const std::string& name) override;
    std::string bridgeHandlerClassName() const override { return "ZUNUIWebViewDelegate"; }
    void setOwnOperation(const std::string& name, Operation operation);

    // The white list the gates read: the current model of the file unless
    // one is set (tests, benchmarks).
    static void setWhiteListProvider(std::function<std::shared_ptr<ZUNNativeCallWhiteListModel>()> provider);
    // That white list now (null without a file).
    static std::shared_ptr<ZUNNativeCallWhiteListModel> whiteList();

    // --- The app's commands ---
    void checkGameInstall(const Json& data);
    void getLoginInfo(const Json& data);
    void getUserLoginInfo(const Json& data);
    void showLogin(const Json& data);
    void getHost(const Json& data);
    void getSignature(const Json& data);
    void alert(const Json& data);
    void copyDataWithAlert(const Json& data);
    void debug(const Json& data);
    void apiCheck(const Json& data);

    // The login information of the current user: "has_login", the session's
    // "uid", "device_id" and "token", the profile's "nickname", "avatar",
    // "zun_uid" and "status_cert", and the zone's "game" and "role", each
    // when present. Null when nobody is logged in.
    static Json loginInfo();
    // The four profile keys alone; null without a login or a profile.
    static Json loginUserInfo();
    // The current zone game; until the game zones install a provider there
    // is none (the app event log says so once).
    static void setZoneGameProvider(std::function<std::optional<ZUNWebBridgeZoneGame>()> provider);

    // The alerts' delegate. Alerts of "alert/aio" are of kind 1, those of
    // "alert/copy" of kind 2; each keeps its command's data.
    std::shared_ptr<UITextField> getTextFieldFromAlertView(const std::shared_ptr<UIAlertView>& alert) const;
    void alertViewClickedButtonAtIndex(const std::shared_ptr<UIAlertView>& alert, long buttonIndex) override;
    bool alertViewShouldEnableFirstOtherButton(const std::shared_ptr<UIAlertView>& alert) override;

private:
    struct ShownAlert {
        std::weak_ptr<UIAlertView> alert;
        int kind = 0;
        Json data;
        // The buttons' callbacks, named by the page that asked for the alert.
        std::optional<ZUNPageFunction> okCallback;
        std::optional<ZUNPageFunction> cancelCallback;
    };

    ZUNUIWebViewDelegate() = default;
    std::shared_ptr<KWBUIWebViewJSBridgeHandler> ownerHandler() const;
    void installAppCommands();
    // Records the page on screen; whether the request speaks for it (see
    // topLevelSiteOfRequest).
    bool requestSpeaksForShownPage(const NSURLRequest& request);
    bool checkSiteURL(const std::optional<NSURL>& siteURL, const NSURL& url) const;
    const ShownAlert* shownAlert(const std::shared_ptr<UIAlertView>& alert) const;

    std::weak_ptr<UIWebViewDelegate> delegate_;
    std::weak_ptr<UIWebView> webView_;
    std::unique_ptr<ZUNUIWebViewJSBridge> selfBridge_;
    std::unique_ptr<ZUNUIWebViewJSBridge> delegateBridge_;
    std::unique_ptr<ZUNUIWebViewJSBridge> qwdsMobileSelfBridge_;
    std::unique_ptr<ZUNUIWebViewJSBridge> qwdsMobileDelegateBridge_;
    void recordShownSite();

    std::string topLevelSite_;
    std::optional<NSURL> topLevelSiteURL_;   // topLevelSite_ parsed
    std::string shownDocument_;              // the address the site was recorded from
    std::uint64_t shownDocumentNumber_ = 0;  // and that document's UIWebView::documentNumber
    // While a bridge URL is handled: the document that sent it (none when it
    // does not speak for the page on screen).
    std::optional<std::uint64_t> requestingDocument_;
    std::map<std::string, Operation> ownOperations_;
    std::vector<ShownAlert> alerts_;
};
