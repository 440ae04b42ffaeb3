// The web container's bridge: dispatching 10,000 bridge URLs through the
// router (routes compiled once, each URL looked up once per bridge, data
// read as JSON) against matching the same URLs with one precompiled pattern
// and against a decision written by hand for these routes; and the native-API
// gate's decisions with 50 white-list entries.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "General/Web/Bridge/ZUNNativeCallWhiteListModel.h"
#include "General/Web/Bridge/ZUNUIWebViewDelegate.h"
#include "Platform/Foundation/NSRegularExpression.h"
#include "Platform/Foundation/NSRunLoop.h"
#include "Platform/Foundation/NSStringPercentEncoding.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/NSURLRequest.h"
#include "Platform/WebKit/UIWebView.h"

namespace {

constexpr int kBenchWebBridgeURLs = 10000;

class BenchBridgeOwner : public UIWebViewDelegate, public KWBUIWebViewJSBridgeHandler {
public:
    Operation bridgeOperation(const std::string&) override {
        return [this](const Json& data) { calls += data.is_null() ? 0 : 1; };
    }
    std::string bridgeHandlerClassName() const override { return "BenchBridgeOwner"; }
    long calls = 0;
};

const char* const kBenchWebBridgeCommands[] = {"share",        "share_web",   "set_share_data", "load_comment",
                                               "photos/show",  "video/play",  "set_height",     "hide_loading_view",
                                               "launch/entry", "launch/html", "bookmark",       "pk/vote"};

std::vector<NSURLRequest> benchWebBridgeRequests() {
    std::vector<NSURLRequest> requests;
    for (int i = 0; i < kBenchWebBridgeURLs; ++i) {
        const std::string command = kBenchWebBridgeCommands[i % 12];
        requests.emplace_back(*NSURL::URLWithString("zunjs://" + command + "?data=%7B%22callback%22%3A%22cb" +
                                                    std::to_string(i) + "%22%7D"));
    }
    return requests;
}

void BridgeDispatch10000URLs(benchmark::State& state) {
    auto owner = std::make_shared<BenchBridgeOwner>();
    auto webView = std::make_shared<UIWebView>();
    auto router = ZUNUIWebViewDelegate::initWithDelegate(owner, webView);
    webView->setDelegate(router);
    for (const char* command : kBenchWebBridgeCommands) router->addAction("share:", command);
    const auto requests = benchWebBridgeRequests();
    // A local template on screen: every command is open to it.
    webView->loadHTMLString("", NSURL::URLWithString("html://html/ps/html/a.html"));
    NSRunLoop::mainRunLoop()->runUntilIdle(NSDefaultRunLoopMode);
    if (!webView->documentURL()) state.SkipWithError("the page did not arrive");
    for (auto _ : state) {
        for (const auto& request : requests)
            router->shouldStartLoadWithRequest(*webView, request, UIWebViewNavigationType::Other);
    }
    benchmark::DoNotOptimize(owner->calls);
    state.SetItemsProcessed(state.iterations() * kBenchWebBridgeURLs);
}
BENCHMARK(BridgeDispatch10000URLs)->Unit(benchmark::kMillisecond);

void BridgeMatch10000URLsOnePattern(benchmark::State& state) {
    const auto expression = NSRegularExpression::regularExpressionWithPattern("^zunjs://share.*$");
    const auto requests = benchWebBridgeRequests();
    long matched = 0;
    for (auto _ : state) {
        for (const auto& request : requests)
            matched += expression->numberOfMatchesInString(request.URL()->absoluteString());
    }
    benchmark::DoNotOptimize(matched);
    state.SetItemsProcessed(state.iterations() * kBenchWebBridgeURLs);
}
BENCHMARK(BridgeMatch10000URLsOnePattern)->Unit(benchmark::kMillisecond);

// The same decision written by hand for these routes: the command after
// "zunjs://" (the last registered command that prefixes it), then the data
// after "data=", percent-decoded and read as JSON, handed to the operation.
void BridgeDecide10000URLsByHand(benchmark::State& state) {
    const auto requests = benchWebBridgeRequests();
    BenchBridgeOwner owner;
    const auto operation = owner.bridgeOperation("share");
    const std::string scheme = "zunjs://";
    for (auto _ : state) {
        for (const auto& request : requests) {
            const std::string& url = request.URL()->absoluteString();
            if (url.compare(0, scheme.size(), scheme) != 0) continue;
            const char* command = nullptr;
            for (const char* candidate : kBenchWebBridgeCommands) {
                if (url.compare(scheme.size(), std::strlen(candidate), candidate) == 0) command = candidate;
            }
            if (!command) continue;
            const std::size_t data = url.find("data=");
            Json value;
            if (data != std::string::npos) {
                if (auto text = stringByRemovingPercentEncoding(url.substr(data + 5))) {
                    value = Json::parse(*text, nullptr, false);
                    if (!value.is_object() && !value.is_array()) value = nullptr;
                }
            }
            operation(value);
        }
    }
    benchmark::DoNotOptimize(owner.calls);
    state.SetItemsProcessed(state.iterations() * kBenchWebBridgeURLs);
}
BENCHMARK(BridgeDecide10000URLsByHand)->Unit(benchmark::kMillisecond);

void WhiteListGateDecisions50Entries(benchmark::State& state) {
    Json list = Json::array();
    for (int i = 0; i < 25; ++i) {
        list.push_back(
            {{"site", "site" + std::to_string(i) + ".example.com"}, {"apis", "^share"}, {"namespace", "zunjs"}});
        list.push_back({{"site", "^https://(www\\.)?pages" + std::to_string(i) + "\\.example\\.org$"},
                        {"apis", "^login/"},
                        {"namespace", "zunjs"}});
    }
    auto model = ZUNNativeCallWhiteListModel::modelWithJSON({{"whitelist", {{"http", list}}}});
    ZUNUIWebViewDelegate::setWhiteListProvider([model] { return model; });
    auto router =
        ZUNUIWebViewDelegate::initWithDelegate(std::weak_ptr<UIWebViewDelegate>(), std::weak_ptr<UIWebView>());
    const NSURL url = *NSURL::URLWithString("zunjs://login/getinfo?data=%7B%7D");
    const std::string sites[] = {"https://www.pages24.example.org/a", "https://attacker.com/?site3.example.com",
                                 "https://m.site20.example.com/x"};
    long allowed = 0;
    std::size_t i = 0;
    for (auto _ : state) allowed += router->checkSite(sites[i++ % 3], url) ? 1 : 0;
    benchmark::DoNotOptimize(allowed);
    ZUNUIWebViewDelegate::setWhiteListProvider(nullptr);
}
BENCHMARK(WhiteListGateDecisions50Entries);

}  // namespace
