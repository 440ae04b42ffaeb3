#pragma once
#include <map>
#include <optional>
#include <string>

#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailWebViewController.h"

// The user centre's web pages: the SDK server's outgoing pages (gift packs,
// invitations, point tasks, the points page), the game forum and the avatar
// setting page. The pages talk back by navigating to "coinrailjs://" and
// "coinrail://" addresses, which the page cancels and acts on:
// - "coinrailjs://oauth/passmere/success?…" and "…/weibo/success?…": a web
//   login (stored as the current login; the host hears userDialogDidFinish,
//   userDidLogin and, after a guest bind, guestUserDidBind; the page leaves),
//   or, with a background-login delegate, that delegate's userLoginSuccess;
// - "coinrail://login-failed/<kind>?…": the page's login expired: a fresh
//   outgoing URL of that kind is fetched (under the progress HUD) and loaded;
// - "coinrailjs://stats/passmere_register…": the tracer's registration result.
// Links to the app store's host (the deployment's AppStoreHost) open in the
// store, not in the page.
//
// Whose callbacks count: only those of a page on one of the SDK's own sites
// (CorvaneCoinrailLoginWebViewController::isSDKServerPage), judged by the
// page on screen (the committed document), not the address asked for. A
// login callback without a usable account stores nothing.
//
// Leaving: back steps back in the web history (then shows "关闭"), else
// leaves; a pushed page (isPushSegue) is popped, a presented one's stack is
// dismissed.
//
// Main thread only.
class CorvaneCoinrailMavenWebViewController : public CorvaneCoinrailWebViewController {
public:
    void viewDidLoad() override;
    void webViewDidFinishLoad(UIWebView& webView) override;
    bool dispatchURLRequest(const NSURLRequest& request) override;
    void goBack() override;
    void close() override;

    bool handleDownloadApp(const std::string& url);
    // Each answers whether the link was its own and acted on.
    bool handleLoginSuccess(const std::string& url);
    bool loginUser(const std::map<std::string, std::string>& query);
    bool handleTokenInvalid(const std::string& url, const std::optional<std::string>& urlType);

    // The title of a URL kind after an expired-login reload ("sharing"
    // "邀请好友有奖", "mall" "积分商城", "earning" "赚取积分"); none for others.
    static std::optional<std::string> titleForURLKind(const std::string& kind);
    // The URL kind of a "coinrail://login-failed" link ("failed/" splits it in
    // exactly two; the kind ends at "?"); none without one.
    static std::optional<std::string> expiredLoginKind(const std::string& url);
    // Whether the link points at the app store's host.
    static bool isAppStoreLink(const std::string& url);

private:
    void leavePage();
};
