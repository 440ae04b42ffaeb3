// The chat page over one conversation of 10,000 stored messages (a date row
// every ten messages, incoming and outgoing turn about, texts of one to four
// lines):
//  - opening it: the page made and shown in a window, its load 0.05 s later
//    (the live list's newest messages read from the store, date rows, cells),
//    to the first layout at the bottom;
//  - 100 live changes: messages stored one at a time through the chat
//    library, each followed by its change batch on the main thread (the live
//    list's callbacks insert the message and its date row into the list,
//    which scrolls to the bottom) and half a second of screen time (the
//    scroll's animation frames). The store's own write is not timed. Argument
//    "listed": the page as opened (the newest 20 messages listed) or with the
//    whole history loaded (all 10,000).
//  - a drawn scroll step (BM_ChatPageDrawnStep): a conversation of long
//    messages (3 to 8 sentences, several lines each) with its whole history
//    listed, scrolled from its top to its end a screen's height a step, laid
//    out and drawn into a screen-size picture at scale 2 at every step
//    (bench/BenchDrawnSteps.h), the bubbles drawn as the platform draws
//    resizable pictures or (argument "reference") the plain way;
//    BM_ChatPageFirstDrawnStep: the first such step in a new process;
//  - the conversation list's drawn step (BM_ConversationListDrawnStep): 60
//    conversations, each with its last message, the same way.
// Each of the others is measured against a plain collection view of the same rows (same
// count, the same texts in one-label cells, the same date rows, the same
// scrolls). The opening's pair reads its rows where the page does, at open:
// the live list over the same store, each text's height measured then
// (BM_PlainListOpenFromLiveList); BM_PlainListOpen, fed rows measured ahead,
// shows what the store read costs. The live changes' pair appends the same
// messages. Goal: at most twice the plain figure. Every run checks what it
// did (the rows listed, the messages the live list added) and stops with an
// error when it did not.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "BenchDrawnSteps.h"
#include "BenchSandbox.h"
#include "BenchSmoke.h"
#include "ChatMessagesTestClient.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/BaseControllers/ZUNUITableView.h"
#include "Platform/CFNetwork/PlatformQuiet.h"
#include "Platform/CoreText/NSAttributeValue.h"
#include "Platform/CoreText/NSStringDrawing.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/NSRunLoop.h"
#include "Platform/Foundation/PlatformClock.h"
#include "Platform/UIKit/PlatformNinePartImage.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UICollectionViewFlowLayout.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/Chat/Conversations/ZUNChatConversationListViewController.h"
#include "Sections/Chat/Login/ZUNChatLoginManager.h"
#include "Sections/Chat/Model/WrenletTextMessage+ZUN.h"
#include "Sections/Chat/Page/ZUNChatViewController.h"
#include "Sections/Shared/Emoji/View/ZUNChatStyleSheet.h"
#include "Wrenlet/Account/WrenletAccount.h"
#include "Wrenlet/Messages/WrenletConversationManager.h"
#include "Wrenlet/Messages/WrenletMessage.h"
#include "Wrenlet/Messages/WrenletMessageManager.h"
#include "Wrenlet/Messages/WrenletMessageViewer.h"
#include "Wrenlet/Storage/XMPPMessageVersioningStorage.h"

namespace {

const int kStored = benchSize(10000, 200);
const int kLive = benchSize(100, 10);
constexpr int kGroup = 10;           // messages per date row
constexpr double kScreenTime = 0.5;  // after each live message
constexpr std::int64_t kOpenListed = ZUNChatViewController::kMessageBatchCount;

// The rows that list messages [first, kStored + kLive) as the page does: each
// message, and a date row in front of the first and of every later group.
constexpr NSInteger rowsListing(std::int64_t first, std::int64_t end) {
    NSInteger rows = 0;
    for (std::int64_t i = first; i < end; ++i) rows += (i == first || i % kGroup == 0) ? 2 : 1;
    return rows;
}
const NSInteger kOpenRows = rowsListing(kStored - kOpenListed, kStored);

// Built by appending: GCC 12 at -O3 warns falsely on "literal" + std::string.
std::string numbered(std::string prefix, int i) {
    prefix += std::to_string(i);
    return prefix;
}

std::string messageText(int i) {
    std::string out = numbered("#", i);
    for (int s = 0; s <= i % 4; ++s) out += " 今晚八点老地方见，记得带上装备。See you there, don't be late!";
    return out;
}

// Ten messages a minute apart, then two hours to the next ten: every group
// has its date row.
long messageSecond(int i) {
    return static_cast<long>(i) * 60 + static_cast<long>(i / kGroup) * 7200;
}

std::string delayStamp(int i) {
    const std::time_t t = 1767225600 + messageSecond(i);  // 2026-01-01T00:00:00Z
    std::tm parts{};
    gmtime_r(&t, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return std::string("<delay xmlns='urn:xmpp:delay' stamp='") + text + "'/>";
}

std::string messageID(int i) {
    return numbered("m", i);
}

const int kConversations = benchSize(60, 12);

// The long conversation's messages: three to eight sentences.
const int kLongMessages = benchSize(120, 12);
std::string longMessageText(int i) {
    static const char* const kSentences[] = {
        "今晚八点老地方见，记得带上装备和药水，我们先去打副本再去竞技场。",
        "See you there, don't be late this time: the raid starts at eight sharp and we need a healer.",
        "上次的攻略我整理好了，放在公会群的文件里，有空看一下第三关的走位。",
        "Bring the spare keys too, the boss drops them only on the second try.",
        "周末的比赛报名截止到周五晚上，别忘了填队伍名字。",
    };
    std::string out = numbered("#", i);
    for (int s = 0; s < 3 + i % 6; ++s) {
        out += " ";
        out += kSentences[(i + s) % 5];
    }
    return out;
}

XMPPElement::Ptr messageStanza(const std::string& peer, int i, const std::string& text, const std::string& id) {
    const std::string body = WrenletTextMessage_jsonTextWithText(text);
    std::string xml = i % 2 ? "<message xmlns='jabber:client' to='" + peer + "' type='chat' id='" + id + "'>"
                            : "<message xmlns='jabber:client' from='" + peer +
                                  "/phone' to='me@chat.test/phone' type='chat' id='" + id + "'>";
    xml += "<body>" + body + "</body>" + delayStamp(i) + "</message>";
    return XMPPMessageVersioningStanzaFromStoredString(xml);
}
XMPPElement::Ptr messageStanza(const std::string& peer, int i) {
    return messageStanza(peer, i, messageText(i), messageID(i));
}

void runMainQueue() {
    NSRunLoop::mainRunLoop()->runUntilIdle(NSDefaultRunLoopMode);
}

// The store with the conversation, the chat library's side over it and a
// window to show the lists in: made once for the whole run.
struct ChatWorld {
    const XMPPJID me = *XMPPJID::jidWithString("me@chat.test/phone");
    std::string peer, longPeer;
    std::shared_ptr<XMPPMessageVersioningSQLiteStorage> storage;
    std::shared_ptr<ChatMessagesTestClient> client;
    std::shared_ptr<WrenletMessageManager> manager;
    std::shared_ptr<ZUNUserInfoModel> peerInfo = std::make_shared<ZUNUserInfoModel>();
    std::shared_ptr<ZUNUserInfoModel> longPeerInfo = std::make_shared<ZUNUserInfoModel>();
    std::shared_ptr<UIWindow> window;

    ChatWorld() {
        benchSandbox();
        PlatformClock::useManualClock();
        NSRunLoop::mainRunLoop();
        peer = "peer@" + ZUNChatLoginManager::domainName();
        storage = XMPPMessageVersioningSQLiteStorage::storageWithPath((benchSandbox().root / "chat.sqlite").string());
        if (!storage) std::abort();
        // Synced history: stored as a version answer delivers it.
        for (int i = 0; i < kStored; ++i) storage->storeStanza(messageStanza(peer, i), i % 2 != 0, true, me);
        longPeer = "long@" + ZUNChatLoginManager::domainName();
        for (int i = 0; i < kLongMessages; ++i)
            storage->storeStanza(messageStanza(longPeer, i, longMessageText(i), numbered("long", i)), i % 2 != 0, true,
                                 me);
        for (int c = 0; c < kConversations; ++c)
            storage->storeStanza(messageStanza(numbered("friend", c) + "@" + ZUNChatLoginManager::domainName(), c,
                                               messageText(c), numbered("conversation", c)),
                                 c % 2 != 0, true, me);
        storage->flush();
        client = std::make_shared<ChatMessagesTestClient>(storage, me);
        manager = WrenletMessageManager::managerWithClient(client);
        peerInfo->userId = "peer";
        peerInfo->nickname = "阿宁";
        longPeerInfo->userId = "long";
        longPeerInfo->nickname = "长话";
        window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
        window->makeKeyAndVisible();
        runMainQueue();
    }

    // Live message `i` through the library's store, its save handed to the
    // main queue (not run yet).
    void storeLive(int i) {
        storage->storeStanza(messageStanza(peer, i), i % 2 != 0, false, me);
        storage->flush();
    }
    void removeLive() {
        for (int i = kStored; i < kStored + kLive; ++i) storage->removeMessage(messageID(i), me, false);
        storage->flush();
        runMainQueue();
    }
};

ChatWorld& world() {
    static ChatWorld instance;
    return instance;
}

// The page of the peer (the 10,000 messages' unless given) pushed on screen
// and loaded, at the bottom; with `listed` over the newest 20, the older
// messages loaded as the load-more control does, in one batch.
std::shared_ptr<ZUNChatViewController> openPage(std::int64_t listed, std::shared_ptr<ZUNUserInfoModel> peer = nullptr) {
    auto& w = world();
    auto page = ZUNChatViewController::initWithUserInfo(peer ? peer : w.peerInfo);
    page->setChatManagers(w.manager, nullptr);
    w.window->setRootViewController(page);
    PlatformClock::advance(0.05);
    runMainQueue();
    if (listed > kOpenListed) {
        page->currentChange().changeType = 1;
        page->messageViewer()->expandCapacity(static_cast<std::uint64_t>(listed - kOpenListed));
        runMainQueue();
        page->scrollCollectionViewToBottom(false);
    }
    page->collectionView()->layoutIfNeeded();
    return page;
}

void closePage() {
    world().window->setRootViewController(nullptr);
    runMainQueue();
}

// ---- The plain list ----

class PlainCell : public UICollectionViewCell {
public:
    explicit PlainCell(CGRect frame) : UICollectionViewCell(frame) {
        label_->setFrame(contentView()->bounds());
        label_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        label_->setNumberOfLines(0);
        contentView()->addSubview(label_);
    }
    const std::shared_ptr<UILabel>& label() const { return label_; }

private:
    std::shared_ptr<UILabel> label_ = std::make_shared<UILabel>(CGRectZero);
};

// Rows as the page lists messages first..last: a date row in front of every
// group, each message's text measured once.
struct PlainSource : UICollectionViewDataSource, UICollectionViewDelegateFlowLayout {
    std::vector<std::string> texts;
    std::vector<CGFloat> heights;

    void append(int message, CGFloat width) {
        const auto& sheet = ZUNChatStyleSheet::currentStyleSheet();
        if (texts.empty() || message % kGroup == 0) {
            texts.emplace_back("date");
            heights.push_back(sheet->itemTitleHeight());
        }
        texts.push_back(messageText(message));
        heights.push_back(message < kStored ? storedHeight(message, width) : measure(texts.back(), width));
    }

    static CGFloat measure(const std::string& text, CGFloat width) {
        NSAttributeDictionary attributes;
        attributes.emplace(NSFontAttributeName, ZUNChatStyleSheet::currentStyleSheet()->fontOfH3());
        const CGRect rect =
            boundingRectWithSize(text, CGSizeMake(width, 0), NSStringDrawingUsesLineFragmentOrigin, attributes);
        return std::ceil(rect.size.height) + 20;
    }
    // The stored messages' heights, measured once for the whole run (the
    // page too keeps each row's height); live messages are measured as they
    // come.
    static CGFloat storedHeight(int message, CGFloat width) {
        static std::vector<CGFloat> heights(kStored, 0);
        auto& height = heights[static_cast<size_t>(message)];
        if (height == 0) height = measure(messageText(message), width);
        return height;
    }

    NSInteger numberOfItemsInSection(UICollectionView&, NSInteger) override {
        return static_cast<NSInteger>(texts.size());
    }
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collection,
                                                                 NSIndexPath indexPath) override {
        auto cell =
            std::static_pointer_cast<PlainCell>(collection.dequeueReusableCellWithReuseIdentifier("plain", indexPath));
        cell->label()->setText(texts[static_cast<size_t>(indexPath.item())]);
        return cell;
    }
    std::optional<CGSize> sizeForItemAtIndexPath(UICollectionView& collection, UICollectionViewLayout&,
                                                 NSIndexPath indexPath) override {
        return CGSizeMake(collection.bounds().size.width, heights[static_cast<size_t>(indexPath.item())]);
    }
};

// The plain list in a window, over messages [first, kStored).
struct PlainList {
    std::shared_ptr<UIViewController> owner = std::make_shared<UIViewController>();
    std::shared_ptr<UICollectionView> collection;
    std::shared_ptr<PlainSource> source = std::make_shared<PlainSource>();

    explicit PlainList(std::int64_t listed) {
        auto& w = world();
        w.window->setRootViewController(owner);
        const CGRect screen = UIScreen::mainScreen()->bounds();
        for (int i = kStored - static_cast<int>(listed); i < kStored; ++i) source->append(i, screen.size.width);
        const auto& sheet = ZUNChatStyleSheet::currentStyleSheet();
        auto layout = std::make_shared<UICollectionViewFlowLayout>();
        layout->setMinimumLineSpacing(sheet->itemLineSpacing());
        layout->setSectionInset(UIEdgeInsetsMake(sheet->itemLineSpacing(), 0, sheet->itemLineSpacing(), 0));
        collection = UICollectionView::initWithFrame(screen, layout);
        collection->registerClass<PlainCell>("plain");
    }
    ~PlainList() {
        collection->removeFromSuperview();
        world().window->setRootViewController(nullptr);
        runMainQueue();
    }

    void scrollToBottom(bool animated) {
        const CGFloat y = std::max<CGFloat>(0, collection->contentSize().height - collection->bounds().size.height);
        collection->setContentOffset(CGPointMake(0, y), animated);
    }
    void open() {
        owner->view()->addSubview(collection);
        collection->setDataSource(source);
        collection->setDelegate(source);
        collection->reloadData();
        collection->layoutIfNeeded();
        scrollToBottom(false);
        collection->layoutIfNeeded();
    }
    // Message i at the end, with its date row when it starts a group.
    void add(int i) {
        const auto first = static_cast<NSInteger>(source->texts.size());
        source->append(i, collection->bounds().size.width);
        std::vector<NSIndexPath> inserted;
        for (auto item = first; item < static_cast<NSInteger>(source->texts.size()); ++item)
            inserted.push_back(NSIndexPath::indexPathForItem(item, 0));
        collection->insertItemsAtIndexPaths(inserted);
        scrollToBottom(true);
    }
};

// ---- Opening ----

void BM_ChatPageOpen(benchmark::State& state) {
    world();
    for (auto _ : state) {
        auto page = openPage(kOpenListed);
        benchmark::DoNotOptimize(page->collectionView()->visibleCells().size());
        state.PauseTiming();
        const auto items = page->collectionView()->numberOfItemsInSection(0);
        if (items < static_cast<NSInteger>(kOpenListed) || page->collectionView()->visibleCells().empty())
            state.SkipWithError("the page did not list the newest messages");
        state.counters["items"] = static_cast<double>(items);
        page.reset();
        closePage();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ChatPageOpen)->Unit(benchmark::kMillisecond);

void BM_PlainListOpen(benchmark::State& state) {
    world();
    for (auto _ : state) {
        state.PauseTiming();
        auto list = std::make_unique<PlainList>(kOpenListed);
        state.ResumeTiming();
        list->open();
        benchmark::DoNotOptimize(list->collection->visibleCells().size());
        state.PauseTiming();
        const auto items = list->collection->numberOfItemsInSection(0);
        if (items != kOpenRows || list->collection->visibleCells().empty())
            state.SkipWithError("the plain list did not show the rows");
        state.counters["items"] = static_cast<double>(items);
        list.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlainListOpen)->Unit(benchmark::kMillisecond);

// The opening's pair: the plain list fed its rows where the page gets them,
// at open. Made, put in the window and loaded in the timed part: the live
// list over the store (the newest 20), each row's text from its message with
// its height measured then, the date rows by the page's rule, then laid out
// at the bottom.
void BM_PlainListOpenFromLiveList(benchmark::State& state) {
    auto& w = world();
    const auto account = WrenletAccount::accountWithString(w.peer);
    const CGRect screen = UIScreen::mainScreen()->bounds();
    for (auto _ : state) {
        auto list = std::make_unique<PlainList>(0);
        auto viewer = w.manager->createMessageViewer(account, static_cast<std::uint64_t>(kOpenListed));
        double previous = 0;
        for (std::uint64_t i = 0; i < viewer->count(); ++i) {
            const auto message = viewer->objectAtIndex(i);
            const auto text = WrenletMessage_asTextMessage(message);
            const double time = message && message->timestamp() ? message->timestamp()->timeIntervalSince1970() : 0;
            auto& source = *list->source;
            if (i == 0 || time - previous > ZUNChatViewController::kSectionIntervals) {
                source.texts.emplace_back("date");
                source.heights.push_back(ZUNChatStyleSheet::currentStyleSheet()->itemTitleHeight());
            }
            previous = time;
            source.texts.push_back(text ? WrenletTextMessage_messageText(*text).value_or("") : std::string());
            source.heights.push_back(PlainSource::measure(source.texts.back(), screen.size.width));
        }
        list->open();
        benchmark::DoNotOptimize(list->collection->visibleCells().size());
        state.PauseTiming();
        const auto items = list->collection->numberOfItemsInSection(0);
        if (viewer->count() != static_cast<std::uint64_t>(kOpenListed) || items != kOpenRows ||
            list->source->texts.back().empty())
            state.SkipWithError("the live list did not read the newest messages from the store");
        state.counters["items"] = static_cast<double>(items);
        viewer.reset();
        list.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlainListOpenFromLiveList)->Unit(benchmark::kMillisecond);

// ---- Live changes ----

void BM_ChatPageLiveChanges(benchmark::State& state) {
    auto& w = world();
    for (auto _ : state) {
        state.PauseTiming();
        auto page = openPage(state.range(0));
        state.ResumeTiming();
        for (int i = kStored; i < kStored + kLive; ++i) {
            state.PauseTiming();
            w.storeLive(i);
            state.ResumeTiming();
            runMainQueue();
            PlatformClock::advance(kScreenTime);
        }
        state.PauseTiming();
        const auto items = page->collectionView()->numberOfItemsInSection(0);
        if (items < static_cast<NSInteger>(state.range(0) + kLive))
            state.SkipWithError("the page did not list every live message");
        state.counters["items"] = static_cast<double>(items);
        page.reset();
        closePage();
        w.removeLive();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ChatPageLiveChanges)->ArgName("listed")->Arg(kOpenListed)->Arg(kStored)->Unit(benchmark::kMillisecond);

// The chat library's part of the page's figure: the live list alone
// following the same 100 changes (every change re-reads the listed rows).
void BM_MessageViewerLiveChanges(benchmark::State& state) {
    auto& w = world();
    struct Counter : WrenletMessageViewerDelegate {
        std::int64_t added = 0;
        void messageViewerDidAddMessage(WrenletMessageViewer&, const std::shared_ptr<WrenletMessage>&,
                                        std::uint64_t) override {
            ++added;
        }
    };
    const auto account = WrenletAccount::accountWithString(w.peer);
    for (auto _ : state) {
        state.PauseTiming();
        auto counter = std::make_shared<Counter>();
        auto viewer = w.manager->createMessageViewer(account, static_cast<std::uint64_t>(kOpenListed));
        viewer->setDelegate(counter);
        if (state.range(0) > kOpenListed) {
            viewer->expandCapacity(static_cast<std::uint64_t>(state.range(0) - kOpenListed));
            runMainQueue();
        }
        state.ResumeTiming();
        for (int i = kStored; i < kStored + kLive; ++i) {
            state.PauseTiming();
            w.storeLive(i);
            state.ResumeTiming();
            runMainQueue();
        }
        state.PauseTiming();
        if (counter->added < kLive) state.SkipWithError("the live list did not add every live message");
        state.counters["messages"] = static_cast<double>(viewer->count());
        viewer.reset();
        w.removeLive();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MessageViewerLiveChanges)
    ->ArgName("listed")
    ->Arg(kOpenListed)
    ->Arg(kStored)
    ->Unit(benchmark::kMillisecond);

void BM_PlainListLiveChanges(benchmark::State& state) {
    world();
    for (auto _ : state) {
        state.PauseTiming();
        auto list = std::make_unique<PlainList>(state.range(0));
        list->open();
        state.ResumeTiming();
        for (int i = kStored; i < kStored + kLive; ++i) {
            list->add(i);
            runMainQueue();
            PlatformClock::advance(kScreenTime);
        }
        state.PauseTiming();
        const auto items = list->collection->numberOfItemsInSection(0);
        if (items != rowsListing(kStored - state.range(0), kStored + kLive))
            state.SkipWithError("the plain list did not show every live message");
        state.counters["items"] = static_cast<double>(items);
        list.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlainListLiveChanges)->ArgName("listed")->Arg(kOpenListed)->Arg(kStored)->Unit(benchmark::kMillisecond);

// ---- Drawn scroll steps ----

// The long conversation's page on screen with its whole history listed,
// at its top; null when the page did not list it.
std::unique_ptr<BenchDrawnSteps> longChat() {
    auto page = openPage(kLongMessages, world().longPeerInfo);
    if (!page->messageViewer() || page->messageViewer()->count() != static_cast<std::uint64_t>(kLongMessages))
        return nullptr;
    const auto collection = page->collectionView();
    collection->setContentOffset(collection->minimumContentOffset());
    collection->layoutIfNeeded();
    return std::make_unique<BenchDrawnSteps>(collection, benchVisibleCells(collection), page);
}

// Argument "reference": 1 draws the resizable pictures (the bubbles) the
// plain way (PlatformNinePartImage's reference), for a pair in one process.
void BM_ChatPageDrawnStep(benchmark::State& state) {
    PlatformNinePartImage::setDrawing(state.range(0) ? PlatformNinePartImage::Drawing::Reference
                                                     : PlatformNinePartImage::Drawing::Fast);
    benchDrawnStep(state, longChat);
    PlatformNinePartImage::setDrawing(PlatformNinePartImage::Drawing::Fast);
    closePage();
}
BENCHMARK(BM_ChatPageDrawnStep)->ArgName("reference")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ChatPageFirstDrawnStep(benchmark::State& state) {
    benchFirstDrawnStep(state, "chat");
}
BENCHMARK(BM_ChatPageFirstDrawnStep)->Iterations(benchIterations(5))->UseManualTime()->Unit(benchmark::kMillisecond);

// The conversation list on screen, its rows' drafts and stored profiles
// read (off the main thread) and applied; null when it lacks conversations.
std::unique_ptr<BenchDrawnSteps> conversationList() {
    auto& w = world();
    auto list = ZUNChatConversationListViewController::initWithConversationManager(
        WrenletConversationManager::managerWithClient(w.client), [] { return true; });
    w.window->setRootViewController(list);
    runMainQueue();
    PlatformRunUntilQuiet(10);
    const auto table = list->tableView();
    table->layoutIfNeeded();
    if (table->numberOfRowsInSection(0) < kConversations) return nullptr;
    return std::make_unique<BenchDrawnSteps>(table, benchVisibleCells(table), list);
}

void BM_ConversationListDrawnStep(benchmark::State& state) {
    benchDrawnStep(state, conversationList);
    closePage();
}
BENCHMARK(BM_ConversationListDrawnStep)->Unit(benchmark::kMillisecond);

void BM_ConversationListFirstDrawnStep(benchmark::State& state) {
    benchFirstDrawnStep(state, "conversations");
}
BENCHMARK(BM_ConversationListFirstDrawnStep)
    ->Iterations(benchIterations(5))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return benchDrawnStepsMain(argc, argv, {{"chat", longChat}, {"conversations", conversationList}});
}
