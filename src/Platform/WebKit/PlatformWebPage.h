#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/NSURL.h"

class NSTimer;
class UIWebView;
struct PlatformWebPageChild;
struct duk_hthread;

// One document of a UIWebView: the HTML parsed (libxml2's HTML parser; the
// parsed tree is kept while the page lives) and seen by a JavaScript context
// (duktape) through a DOM shim whose element objects are made from the tree
// when scripts first reach them: document.title, document.body (appendChild, style.height,
// scrollHeight, offsetHeight), createElement, getElementById,
// getElementsByTagName, anchors' click(), location (reading and assigning),
// setTimeout / setInterval / clearTimeout / clearInterval on the main run
// loop, console.
//
// Navigations the page starts go to its view: location assignments and link
// clicks on a later run-loop turn (the last one of a turn wins, as in a
// browser), an iframe's source at once when the iframe is in the document.
//
// Every script runs under a budget: a script that runs too long (an endless
// loop) is stopped with an error, and the engine's heap is capped, so a
// hostile page cannot hold the main thread or the process's memory.
//
// Main thread only. Made and owned by UIWebView; closed when the view shows
// another document (its timers end, its navigations are no longer passed on).
class PlatformWebPage : public std::enable_shared_from_this<PlatformWebPage> {
public:
    struct Script {
        std::optional<std::string> source;  // inline code
        std::optional<NSURL> url;           // a linked script
    };

    // The budget of one script run, in the engine's interrupt checks (each
    // some 16,000 byte-code steps; 640 by default); its real-time limit (5 s
    // by default, for scripts that spend their time inside the engine's own
    // functions); and the heap cap in bytes.
    static void setScriptStepBudget(std::uint32_t checks);
    static void setScriptTimeLimit(double seconds);
    static std::uint32_t scriptStepBudget();
    static double scriptTimeLimit();
    static constexpr std::size_t kHeapLimit = 64 * 1024 * 1024;
    // A page's timers (setTimeout and setInterval) live outside the engine's
    // heap: a page keeps at most this many at once, and each is charged
    // against the heap cap (about what a live timer holds, rounded up). A
    // timer over either throws a RangeError in the page.
    static constexpr std::size_t kMaxLiveTimers = 1000;
    static constexpr std::size_t kTimerCharge = 1024;

    // How a script run ended, by the engine's own accounting.
    struct RunRecord {
        enum class End {
            Finished,     // ran to its end (errors it caught included)
            Threw,        // an error of the script's own ended it
            OutOfSteps,   // stopped: its step budget was spent
            OutOfTime,    // stopped: its real-time limit passed
            OutOfMemory,  // an allocation over the heap cap ended it
        };
        End end = End::Finished;
        double seconds = 0;             // real time, from its start to its end
        std::size_t peakHeapBytes = 0;  // the most charged against the heap cap at once
        // Collections the engine ran to retry an allocation that failed (each
        // a full one, unless one was already under way); and the ones it
        // asked for after the time limit, refused (the allocation failed at
        // once).
        std::uint64_t retriesForFailedAllocations = 0;
        std::uint64_t retriesRefusedPastTimeLimit = 0;
    };
    // The last run that was not inside another (the page's own set-up
    // run before any script).
    const RunRecord& lastRun() const;
    // Bytes charged against the heap cap now: the engine's heap and the
    // page's live timers.
    std::size_t heapBytes() const;

    // view may be empty: such a page runs its scripts, but starts no timers
    // and no navigations.
    static std::shared_ptr<PlatformWebPage> make(std::weak_ptr<UIWebView> view, NSURL documentURL,
                                                 const std::string& html);
    ~PlatformWebPage();
    PlatformWebPage(const PlatformWebPage&) = delete;
    PlatformWebPage& operator=(const PlatformWebPage&) = delete;

    const NSURL& documentURL() const { return url_; }
    // The scripts of the markup, in document order.
    const std::vector<Script>& scripts() const { return scripts_; }
    // Source URLs of the markup's iframes, resolved.
    const std::vector<NSURL>& frameSources() const { return frames_; }
    // The images (<img src>) and style sheets (<link rel="stylesheet">) the
    // markup names, resolved, in document order: what the view loads with
    // the document.
    struct Resource {
        NSURL url;
        bool isStyleSheet = false;
    };
    const std::vector<Resource>& resources() const { return resources_; }

    // The document as it stands, after what the page's scripts did to it, as
    // markup (UTF-8): the elements where the scripts put them, with their
    // attributes, style properties and text (a textContent set stands for
    // the element's content), the parsed document's texts and what the
    // scripts never reached as it was; scripts left out. Runs in the page
    // under the usual budget without being its last run (lastRun stays);
    // when it cannot finish, the document as it arrived.
    std::string documentMarkup();

    // Runs a script of the page; errors are swallowed (a page's error does
    // not stop the page). Answers false when it threw or ran out of budget.
    bool runScript(const std::string& source);
    // Evaluates and answers the result as text ("" for undefined, null or an
    // error).
    std::string evaluate(const std::string& source);
    // Calls the function found at a path of property names from the global
    // object ({"a", "b"}: the global's "a", then its "b"), with the object that
    // holds it as `this` and each argument parsed as JSON text; no text is run
    // as script. Answers false, calling nothing, when the path is empty, a
    // value on it is missing, the last one is not callable or an argument is
    // not JSON; and false when the call threw or ran out of budget. Under the
    // same budget as a script.
    bool callFunction(const std::vector<std::string>& path, const std::vector<std::string>& jsonArguments);

    std::string title();
    // The height the page set for its body (style height in pixels), if any.
    std::optional<double> bodyHeight() const { return bodyHeight_; }

    // Timers set and not yet ended (cleared, fired once, or the page closed).
    std::size_t liveTimers() const { return timers_.size(); }

    // Ends timers and pending navigations; the page no longer reaches its view.
    void close();
    bool isClosed() const { return closed_; }

private:
    struct Heap;
    struct Document;
    PlatformWebPage(std::weak_ptr<UIWebView> view, NSURL documentURL);
    void parse(const std::string& html);
    void installShim();
    bool run(const std::string& source, std::string* result);

    // Called from the shim.
    void requestNavigation(const std::string& url, int kind);
    // Answers false when the page may not have another timer.
    bool setTimer(int identifier, double milliseconds, bool repeats);
    void clearTimer(int identifier);
    void fireTimer(int identifier);
    void setBodyHeight(std::optional<double> height);
    double effectiveBodyHeight() const;
    std::string resolve(const std::string& url) const;
    static PlatformWebPage* fromContext(duk_hthread* ctx);
    static int nativeCall(duk_hthread* ctx);
    // The elements below a node of the document, for the shim.
    std::vector<PlatformWebPageChild> childrenOf(int node);
    // For the shim's serializer: the markup below a node; the node's first
    // child's number and the texts around the elements childrenOf hands
    // out; the textContent its element started with; the head's markup.
    std::string markupOf(int node) const;
    std::pair<int, std::vector<std::string>> textRunsOf(int node) const;
    std::string scriptTextOf(int node) const;
    std::string headMarkup() const;

    std::weak_ptr<UIWebView> view_;
    NSURL url_;
    std::unique_ptr<Heap> heap_;
    std::unique_ptr<Document> document_;
    std::string title_;
    std::vector<Script> scripts_;
    std::vector<NSURL> frames_;
    std::vector<Resource> resources_;
    std::optional<double> bodyHeight_;
    struct Timer {
        std::shared_ptr<NSTimer> timer;  // none for a zero delay (a queued block)
        bool repeats = false;
    };
    void endTimer(std::map<int, Timer>::iterator it);
    std::map<int, Timer> timers_;
    std::optional<std::pair<std::string, int>> pendingNavigation_;
    bool navigationScheduled_ = false;
    bool closed_ = false;
};
