#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/PassKey.h"

class NSURL;
class UIViewController;

// One destination: a callback that builds a screen from a dictionary (the
// entry's parameters for native destinations, the whole entry for web ones)
// or answers null.
class ZUNEntryHandlerItem : public NSObject {
public:
    using Creator = std::function<std::shared_ptr<UIViewController>(const Json&)>;
    static std::shared_ptr<ZUNEntryHandlerItem> initWithViewControllerCreator(Creator creator);
    explicit ZUNEntryHandlerItem(PassKey<ZUNEntryHandlerItem>) {}
    const Creator& creator() const { return creator_; }

private:
    Creator creator_;
};

// The entry router: turns an entry {"type", "params", "webview_uri", "title"}
// into a screen, or pushes it. Two tables filled once when the router is
// made, type name to destination: native destinations (built from the
// parameters) and web destinations (built from the whole entry, needing its
// "webview_uri"); anything else with a "webview_uri" opens as a web page
// (the web fallback). Screens are reached through ZUNScreenRegistry by class
// name, so a row whose screen class is not registered builds nothing and
// records "not available" in the app event log.
//
// Entries from outside the app (another app's URL, a push) are built with
// getViewControllerWithEntryFromOutside: their web pages open only on the
// app's local templates ("html" scheme) or on hosts the web container's
// white list trusts (setWebHostTrustPolicy; none until it installs one), and
// "cert-ref" only shows the logged-in user's own record.
//
// handler() is safe from any thread; everything else is main thread only.
class ZUNEntryHandler : public NSObject {
public:
    using Creator = ZUNEntryHandlerItem::Creator;

    // One row of the routing table, for listing.
    struct Route {
        std::string type;
        std::string kind;  // "trivial", "creator", "protocol", "web"
        std::string screenClass;
    };

    static std::shared_ptr<ZUNEntryHandler> handler();
    ZUNEntryHandler();
    ~ZUNEntryHandler() override;

    std::shared_ptr<UIViewController> getViewControllerWithEntry(const Json& entry);
    std::shared_ptr<UIViewController> getViewControllerWithEntryFromOutside(const Json& entry);
    void processEntry(const Json& entry, const std::shared_ptr<UIViewController>& viewController);

    static std::optional<std::string> typeOfEntry(const Json& entry);
    static Json objectIdentifierOfEntry(const Json& entry);
    static bool isEntry(const Json& entry, const std::string& identifier, const std::string& type);

    std::shared_ptr<UIViewController> viewControllerForUnknowWebEntry(const Json& entry);

    // Registration: a valid name and a callback (or a class name), else
    // nothing; a name registered before keeps its first item.
    void addEntryHandlerItemWithName(const std::string& name, Creator creator);
    void addWebEntryHandlerItemWithName(const std::string& name, Creator creator);
    // Class names of screens in ZUNScreenRegistry: built with no arguments
    // (trivial), with the parameters (entry protocol), or as a web page.
    void addEntryHandlerItemWithTrivialViewControllerClass(const std::string& name, const std::string& className);
    void addEntryHandlerItemWithEntryProtocolConformingClass(const std::string& name, const std::string& className);
    void addWebEntryHandlerItemWithTrivialViewControllerClass(const std::string& name, const std::string& className);

    const std::map<std::string, std::shared_ptr<ZUNEntryHandlerItem>>& entryHandlerItems() const {
        return entryHandlerItems_;
    }
    const std::map<std::string, std::shared_ptr<ZUNEntryHandlerItem>>& webEntryHandlerItems() const {
        return webEntryHandlerItems_;
    }
    // The built-in routing table, in registration order.
    static const std::vector<Route>& routingTable();

    // The web page controller of an entry: ZUNWebViewController (or the
    // class given) with {"url", "dataForSetup", "entry", "title"}.
    std::shared_ptr<UIViewController> webPageController(const std::string& className, const Json& entry);

    // Which web addresses an entry from outside may open (besides the local
    // templates): the web container's white list installs it.
    static void setWebHostTrustPolicy(std::function<bool(const NSURL&)> policy);
    static bool isTrustedOutsideWebAddress(const std::string& address);

    // The local templates' base: "html://html/ps/html".
    static std::string templateAddress(const std::string& component);

protected:
    bool fromOutside_ = false;

private:
    void fillRoutingTable();
    std::shared_ptr<UIViewController> build(const Json& entry);

    std::map<std::string, std::shared_ptr<ZUNEntryHandlerItem>> entryHandlerItems_;
    std::map<std::string, std::shared_ptr<ZUNEntryHandlerItem>> webEntryHandlerItems_;
};

// An entry from another app's URL: the two template types get their
// template's address before the router builds them.
class ZUNOuterEntryHandler : public ZUNEntryHandler {
public:
    static std::shared_ptr<ZUNOuterEntryHandler> handler();
    // A copy; "article" and "gift" get their template's "webview_uri".
    Json preprocessEntry(const Json& entry) const;
    // The entry a page URL carries: its whole query, percent-decoded as UTF-8
    // ("+" stays "+"), read as JSON; none when it is not JSON.
    static std::optional<Json> entryOfPageURL(const NSURL& url);
    // Entries through this handler come from outside the app.
    std::shared_ptr<UIViewController> getViewControllerWithEntry(const Json& entry) {
        return getViewControllerWithEntryFromOutside(entry);
    }
};

// Completes an entry that will be presented rather than pushed.
class ZUNFinalEntryGenerator : public NSObject {
public:
    static std::shared_ptr<ZUNFinalEntryGenerator> finalEntryGenerator();
    // A copy; a "wall" entry with a params dictionary gets "is_present": true.
    Json addParametersToEntryIfNeeded(const Json& entry) const;
};
