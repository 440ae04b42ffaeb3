// A web view's page: a 200 KB local document (about 9,000 paragraphs, the
// local-page benchmark's markup) made
// into a page and a small script evaluated in it, against what that takes at
// the least: libxml2's HTML parser on the same markup (same options), a new
// duktape heap and the same script evaluated there (goal: within 3×). And,
// for the record, a script that walks the whole document
// (getElementsByTagName), which makes every element's script object.
#include <benchmark/benchmark.h>
#include <duktape.h>
#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <memory>
#include <string>

#include "Platform/Foundation/NSURL.h"
#include "Platform/WebKit/PlatformWebPage.h"

namespace {

constexpr std::size_t kPageBytes = 200 * 1024;
constexpr const char* kSmallScript = "var s = 0; for (var i = 0; i < 100; i++) s += i; String(s)";

const std::string& benchPageMarkup() {
    static const std::string markup = [] {
        std::string body = "<html><head><title>Local page</title></head><body style=\"height: 1200px\">";
        while (body.size() < kPageBytes - 64) body += "<p>local page text</p>";
        body += "</body></html>";
        return body;
    }();
    return markup;
}

const NSURL& benchPageURL() {
    static const NSURL url = *NSURL::URLWithString("html://html/ps/html/big_page.html?id=7");
    return url;
}

// Makes the page and evaluates the script in it, each iteration; the page
// answers expected (or anything but "" and "0" when expected is empty).
void loadPageAndEvaluate(benchmark::State& state, const char* script, const std::string& expected) {
    const std::string& markup = benchPageMarkup();
    for (auto _ : state) {
        auto page = PlatformWebPage::make({}, benchPageURL(), markup);
        std::string result = page->evaluate(script);
        if (expected.empty() ? (result.empty() || result == "0") : result != expected) {
            state.SkipWithError("the script did not answer what it should");
            return;
        }
        benchmark::DoNotOptimize(result.data());
        page->close();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * markup.size()));
}

void BM_WebPageLoadAndEvaluate(benchmark::State& state) {
    loadPageAndEvaluate(state, kSmallScript, "4950");
}
BENCHMARK(BM_WebPageLoadAndEvaluate)->Unit(benchmark::kMicrosecond);

void BM_LibXml2ParseAndDuktapeEvaluate(benchmark::State& state) {
    const std::string& markup = benchPageMarkup();
    const std::string url = benchPageURL().absoluteString();
    for (auto _ : state) {
        htmlDocPtr doc =
            htmlReadMemory(markup.data(), static_cast<int>(markup.size()), url.c_str(), "UTF-8",
                           HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
        benchmark::DoNotOptimize(doc);
        duk_context* ctx = duk_create_heap_default();
        std::string result;
        if (duk_peval_string(ctx, kSmallScript) == 0) result = duk_safe_to_string(ctx, -1);
        duk_pop(ctx);
        duk_destroy_heap(ctx);
        xmlFreeDoc(doc);
        if (result != "4950") {
            state.SkipWithError("the script did not run");
            return;
        }
        benchmark::DoNotOptimize(result.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * markup.size()));
}
BENCHMARK(BM_LibXml2ParseAndDuktapeEvaluate)->Unit(benchmark::kMicrosecond);

void BM_WebPageLoadAndWalkEveryElement(benchmark::State& state) {
    loadPageAndEvaluate(state, "String(document.getElementsByTagName('p').length)", "");
}
BENCHMARK(BM_WebPageLoadAndWalkEveryElement)->Unit(benchmark::kMicrosecond);

}  // namespace
