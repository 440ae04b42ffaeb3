// Costs that grow with use: for every store or list that grows while the app
// is used, one user step (open, show a page, add one, mark read) with the
// stored data at N and at 100 N. A step's main-thread CPU time should follow
// what it shows, not what is stored; the table gives, per path, the medians
// at N and 100 N and the growth exponent log(t(100 N) / t(N)) / log(100)
// (0: flat, 1: linear in what is stored), for the main thread and for the
// whole process (work the step hands to other threads and waits for).
// The layout solver's rows are one change to a window of N constrained cells
// and of 4 N (250 and 1,000: a solver of more cells takes seconds and
// hundreds of MB to build), their exponent taken over that ratio; their
// work moves every cell, so 1 is what they should read.
//
// Each path fills its store (untimed), runs the step twice to warm up, then
// takes `--samples` samples (default 15); a sample repeats the step until it
// has used at least 2 ms of main-thread CPU at N (the same count at 100 N).
// Every step checks that it did its work (rows read, rows added, items shown)
// and the program stops with a message when one did not. A path's store is
// its own (its own file under a fresh sandbox per size), so no path sees
// another's data.
//
// The figures are the main thread's CPU time unless the note says the store
// runs on another thread. With --runs R every path's pair runs R times (N and
// 100 N in turn, each in a process of its own) and the table gives min /
// median / max of the runs.
//
// Usage: bench_growth [--samples K] [--runs R] [--filter TEXT] (paths whose
// name holds TEXT); bench_growth --list (the paths by number); bench_growth
// --measure NUMBER STORED SAMPLES REPEAT (one path at one size in this
// process: prints the repeat and the main thread's and the process's seconds
// a step; what the table runs in each child, and what an instruction count
// under callgrind can run at two repeats, the difference being the steps').
// With ZUN_BENCH_SMOKE=1 (the bench smoke step) every path runs one sample at
// N and 2 N: its steps still checked, its figures no measurement.
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "BenchLayoutTable.h"
#include "BenchSandbox.h"
#include "BenchSmoke.h"
#include "ChatMessagesTestClient.h"
#include "General/Base/Cache/ZUNPermanentURLCache.h"
#include "General/Base/Database/ZUNObjectViewCountDatabase.h"
#include "General/Base/UserInfo/ZUNPrivateAlbumModel.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/BaseControllers/ZUNUITableView.h"
#include "General/Spotlight/ZUNSearchManager.h"
#include "General/StaticFiles/ZUNStaticFilesManager.h"
#include "General/Web/URLProtocols/ZUNHtmlURLProtocol.h"
#include "Platform/CFNetwork/NSURLCache.h"
#include "Platform/CFNetwork/NSURLConnection.h"
#include "Platform/CFNetwork/NSURLProtocol.h"
#include "Platform/CoreSpotlight/CSSearchableIndex.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSRunLoop.h"
#include "Platform/Foundation/NSURLRequest.h"
#include "Platform/Foundation/NSURLResponse.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/Foundation/PlatformClock.h"
#include "Platform/Foundation/PlatformKeychain.h"
#include "Platform/Foundation/PlatformSandbox.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/Chat/Conversations/ZUNChatConversationListViewController.h"
#include "Sections/Chat/Login/ZUNChatLoginManager.h"
#include "Sections/Chat/Model/WrenletTextMessage+ZUN.h"
#include "Sections/Chat/Page/ZUNChatViewController.h"
#include "Sections/Friends/Manager/ZUNFriendRequestModel.h"
#include "Sections/Friends/Requests/ZUNFriendRequestListViewController.h"
#include "Sections/GameForum/Lists/ZUNGameForumPostListViewController.h"
#include "Sections/GameForum/Model/ZUNGameForumPostModel.h"
#include "Sections/GameForum/Upload/ZUNGameForumPostDatabase.h"
#include "Sections/GameForum/Upload/ZUNGameForumPostModelUploader.h"
#include "Sections/Messages/Store/ZUNMySpaceDataBase.h"
#include "Sections/MySpace/Album/ZUNUserInfoAlbumDataBase.h"
#include "Sections/MySpace/Bookmarks/ZUNMyBookmarksViewController.h"
#include "Sections/Shared/Comments/Model/ZUNCommentModel.h"
#include "Sections/Shared/Comments/Upload/ZUNCommentDraftLoader.h"
#include "Sections/Shared/Comments/Upload/ZUNCommentModelUploader.h"
#include "Sections/Shared/Comments/Upload/ZUNCommentModelUploaderDatabase.h"
#include "Sections/Shared/Comments/ViewController/ZUNCommentTableViewController.h"
#include "Sections/Shared/Comments/ViewController/ZUNCommentViewControllerDataManager.h"
#include "Sections/Shared/Discovery/Model/ZUNDiscoveryModelReadState.h"
#include "Sections/Shared/Media/Model/ZUNDiscoveryModel.h"
#include "Support/Database/Database.h"
#include "Support/Database/DatabaseQueue.h"
#include "Support/ImageCache/ZUNImageCache.h"
#include "Wrenlet/Messages/WrenletConversationManager.h"
#include "Wrenlet/Messages/WrenletMessageManager.h"
#include "Wrenlet/Storage/XMPPMessageVersioningStorage.h"

namespace growth {

namespace fs = std::filesystem;

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "bench_growth: %s\n", what.c_str());
    std::exit(1);
}

void check(bool condition, const std::string& what) {
    if (!condition) fail(what);
}

// Built by appending: GCC 12 at -O3 warns falsely on "literal" + std::string.
std::string numbered(std::string prefix, long i) {
    prefix += std::to_string(i);
    return prefix;
}

double threadCPU() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

double processCPU() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void runMainQueueUntil(const std::function<bool()>& done) {
    while (!done()) NSRunLoop::mainRunLoop()->runMode(NSDefaultRunLoopMode, 0.02);
}

void runMainQueue() {
    NSRunLoop::mainRunLoop()->runUntilIdle(NSDefaultRunLoopMode);
}

// The CPU time the work of offMain took on its thread, summed.
double& offMainSeconds() {
    static double seconds = 0;
    return seconds;
}

// Runs work on a global queue (stores that block their caller and are not
// for the main thread) and waits for it.
void offMain(const std::function<void()>& work) {
    auto done = dispatch_semaphore_create(0);
    double took = 0;
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [&] {
        const double start = threadCPU();
        work();
        took = threadCPU() - start;
        dispatch_semaphore_signal(done);
    });
    dispatch_semaphore_wait(done, DISPATCH_TIME_FOREVER);
    offMainSeconds() += took;
}

// A user logged in (stores keyed by the current user read it).
void logIn() {
    auto info = std::make_shared<ZUNUserInfoModel>();
    info->userId = "u1";
    info->nickname = "阿宁";
    ZUNUserInfoManager::manager()->notifyUserInfoDidChangeWithUserInfo(info);
}

std::shared_ptr<UIImage> smallPicture(std::uint8_t shade) {
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < 64; ++i) rgba.insert(rgba.end(), {shade, 40, 200, 255});
    return UIImage::imageWithRGBAData(8, 8, std::move(rgba));
}

// A step to measure (it checks its own work) and, when some of that work is
// left to finish on its own (the search index's writes), a check run once at
// the end (untimed) with the number of steps taken.
struct Step {
    std::function<void()> run;
    std::function<void(long steps)> verify = nullptr;
};

// One path of the table: its store filled with `stored` records, answering
// the step.
struct Path {
    const char* name;
    const char* step;
    long n;
    std::function<Step(long stored)> prepare;
    const char* note = "";
    // The step runs the store on another thread (offMain): its figure is
    // that thread's CPU time instead of the main thread's.
    bool offMainThread = false;
    // The larger size is n × scale (100 unless a path's sizes are bounded
    // otherwise); the exponent is taken over that ratio.
    long scale = 100;
};

std::vector<Path>& paths() {
    static std::vector<Path> list;
    return list;
}

struct Registration {
    explicit Registration(Path path) { paths().push_back(std::move(path)); }
};

// ---- The search index ----

Registration searchIndex{
    Path{"search index", "a page of 10 articles indexed", 50, [](long stored) {
             auto index = CSSearchableIndex::defaultSearchableIndex();
             auto search = ZUNSearchManager::manager();
             check(search != nullptr, "no search manager");
             auto article = [](long i) {
                 ZUNSearchArticle a;
                 a.title = numbered("版本更新公告 #", i);
                 a.type = "article";
                 a.entry = Json{{"type", "article"}, {"params", {{"article_id", numbered("a", i)}}}};
                 return a;
             };
             std::vector<std::shared_ptr<CSSearchableItem>> items;
             for (long i = 0; i < stored; ++i)
                 search->fetchContentAttributeSetForArticle(article(i), [&items](const auto& set) {
                     items.push_back(std::make_shared<CSSearchableItem>(
                         set->relatedUniqueIdentifier.value_or(""), ZUNSearchManager::articleDomainIdentifer(), set));
                 });
             index->indexSearchableItems(items);
             check(index->platformItemCount() == static_cast<std::size_t>(stored), "index not filled");
             auto next = std::make_shared<long>(stored);
             return Step{[=] {
                             for (int i = 0; i < 10; ++i) search->indexArticle(article((*next)++));
                             runMainQueue();  // the end of the turn, where the index's own turn is asked for
                         },
                         [=](long steps) {
                             check(index->platformItemCount() == static_cast<std::size_t>(stored + 10 * steps),
                                   "the index lacks articles handed over");
                         }};
         }}};

// ---- Read states and view counts of feed items ----

// A read-state store of its own with `stored` items read ("article-<i>").
std::shared_ptr<ZUNDiscoveryModelReadStateStore> readStateStore(long stored) {
    auto store = std::make_shared<ZUNDiscoveryModelReadStateStore>(
        (PlatformSandbox::root() / "ZUNDiscoveryModelVisitedState.db").string());
    auto queue = store->visitedStateDataBase();
    check(queue != nullptr, "read states unavailable");
    queue->inTransaction([&](Database& db, bool&) {
        for (long i = 0; i < stored; ++i)
            check(db.executeUpdate("INSERT INTO ZUNDiscoveryModelVisitedState VALUES (?, ?)",
                                   {numbered("article-", i), std::string("2026-01-01")}),
                  "read state not stored");
    });
    return store;
}

Registration readStates{
    Path{"feed read states", "a page of 10 items shown (read states looked up)", 100, [](long stored) {
             auto store = readStateStore(stored);
             auto page = std::make_shared<long>(0);
             return Step{[=] {
                 std::vector<std::shared_ptr<ZUNDiscoveryModel>> models;
                 for (int i = 0; i < 10; ++i) {
                     auto model = std::make_shared<ZUNDiscoveryModel>();
                     model->target = numbered("article-", (*page * 10 + i) % (stored * 2));
                     models.push_back(model);
                 }
                 ++*page;
                 int answered = 0;
                 for (const auto& model : models)
                     ZUNDiscoveryModelFetchVisitedState(
                         model, [&answered](bool) { ++answered; }, store);
                 runMainQueueUntil([&] { return answered == 10; });
             }};
         }}};

Registration markRead{Path{"feed read states", "an item marked read", 100, [](long stored) {
                               auto store = readStateStore(stored);
                               auto next = std::make_shared<long>(stored);
                               return Step{[=] {
                                   auto model = std::make_shared<ZUNDiscoveryModel>();
                                   model->target = numbered("article-", (*next)++);
                                   bool written = false, ok = false;
                                   ZUNDiscoveryModelSetVisitedStateWithCompletion(
                                       model,
                                       [&](bool success) {
                                           written = true;
                                           ok = success;
                                       },
                                       store);
                                   runMainQueueUntil([&] { return written; });
                                   check(ok, "read state not written");
                               }};
                           }}};

Registration viewCounts{Path{
    "feed view counts", "a page of 10 items shown (view counts applied)", 100, [](long stored) {
        auto database = std::make_shared<ZUNObjectViewCountDatabase>(
            (PlatformSandbox::root() / "ZUNObjectViewCountDatabaseName.db").string());
        auto queue = database->databaseQueue();
        check(queue != nullptr, "view counts unavailable");
        queue->inTransaction([&](Database& db, bool&) {
            for (long i = 0; i < stored; ++i)
                check(db.executeUpdate("INSERT OR REPLACE INTO ZUNObjectViewCountTableName VALUES (?, ?, ?)",
                                       {std::string("article"), numbered("a", i), static_cast<std::int64_t>(i)}),
                      "view count not stored");
        });
        auto page = std::make_shared<long>(0);
        return Step{[=] {
            std::vector<std::shared_ptr<NSObject>> models;
            for (int i = 0; i < 10; ++i) {
                auto model = std::make_shared<ZUNDiscoveryModel>();
                model->target = numbered("a", (*page * 10 + i) % stored);
                models.push_back(model);
            }
            ++*page;
            std::int64_t applied = 0;
            bool done = false;
            auto signal = database->updateForGeneralModels(
                models, [](const auto&) { return std::string("article"); },
                [](const auto& model) { return static_cast<const ZUNDiscoveryModel&>(*model).target.value_or(""); },
                [](const auto&) { return std::int64_t{0}; },
                [&applied](const auto&, std::int64_t count) { applied += count >= 0 ? 1 : 0; });
            signal->subscribeCompleted([&done] { done = true; });
            runMainQueueUntil([&] { return done; });
            check(applied == 10, "view counts not applied");
        }};
    }}};

// ---- URL and image caches ----

std::shared_ptr<NSCachedURLResponse> cachedAnswer(const std::string& url, long i) {
    NSHTTPHeaderFields headers;
    headers.set("Content-Type", "application/json");
    auto response = std::make_shared<NSHTTPURLResponse>(NSURL::URLWithString(url), 200, "HTTP/1.1", headers);
    const std::string body = Json{{"status", "ok"}, {"item", i}, {"text", std::string(600, 'x')}}.dump();
    return std::make_shared<NSCachedURLResponse>(response, NSData(body.begin(), body.end()));
}

std::string answerURL(long i) {
    return numbered("http://127.0.0.1:9/articles/", i);
}

NSURLRequest answerRequest(long i) {
    return NSURLRequest::requestWithURL(*NSURL::URLWithString(answerURL(i)));
}

// One answer stored and an older one read back, on either URL cache.
template <typename Cache>
Step urlCacheStep(const std::shared_ptr<Cache>& cache, long stored) {
    for (long i = 0; i < stored; ++i) cache->storeCachedResponse(cachedAnswer(answerURL(i), i), answerRequest(i));
    auto next = std::make_shared<long>(stored);
    return Step{[=] {
        const long i = (*next)++;
        cache->storeCachedResponse(cachedAnswer(answerURL(i), i), answerRequest(i));
        check(cache->cachedResponseForRequest(answerRequest((i * 7919) % stored)) != nullptr,
              "the URL cache lacks an answer");
    }};
}

Registration urlCache{Path{"URL cache (system)", "one answer stored and one read", 100, [](long stored) {
                               return urlCacheStep(
                                   std::make_shared<NSURLCache>(512000, 4000000000ULL, "GrowthURLCache"), stored);
                           }}};

Registration permanentURLCache{Path{"URL cache (permanent)", "one answer stored and one read", 100,
                                    [](long stored) { return urlCacheStep(ZUNPermanentURLCache::init(), stored); }}};

Registration imageCache{
    Path{"image cache", "one picture stored, one read from disk", 100, [](long stored) {
             auto cache = ZUNImageCache::initWithNamespace("growth", (PlatformSandbox::root() / "images").string());
             auto picture = smallPicture(90);
             for (long i = 0; i < stored; ++i) cache->storeImage(picture, numbered("picture-", i));
             cache->waitForDiskWork();
             cache->clearMemory();
             auto next = std::make_shared<long>(stored);
             return Step{[=] {
                 const long i = (*next)++;
                 cache->storeImage(picture, numbered("picture-", i));
                 const long old = (i * 7919) % stored;
                 bool found = false;
                 cache->queryDiskCacheForKey(numbered("picture-", old),
                                             [&found](std::shared_ptr<UIImage> image, ZUNImageCacheType) {
                                                 check(image != nullptr, "picture missing");
                                                 found = true;
                                             });
                 runMainQueueUntil([&] { return found; });
                 cache->clearMemory();
             }};
         }}};

// ---- User defaults and the keychain ----

Registration userDefaults{
    Path{"user defaults", "one value set", 100,
         [](long stored) {
             auto defaults = NSUserDefaults::standardUserDefaults();
             {
                 NSUserDefaults::Batch batch(defaults);
                 for (long i = 0; i < stored; ++i) defaults->setObject(numbered("value ", i), numbered("key-", i));
             }
             check(defaults->synchronize(), "defaults not written");
             auto next = std::make_shared<long>(0);
             return Step{[=] {
                 defaults->setInteger((*next)++, "growth-counter");
                 check(defaults->integerForKey("growth-counter") == *next - 1, "defaults value missing");
             }};
         },
         "every change writes the whole property-list file on the calling thread (the store writes through)"}};

Registration keychain{
    Path{"keychain file", "one item set", 10,
         [](long stored) {
             for (long i = 0; i < stored; ++i)
                 check(PlatformKeychain::setString(numbered("secret ", i), "growth", numbered("account-", i)),
                       "keychain not filled");
             auto next = std::make_shared<long>(0);
             return Step{[=] {
                 check(PlatformKeychain::setString(numbered("token ", (*next)++), "growth", "current"),
                       "keychain item not set");
             }};
         },
         "every change reads and decrypts the whole file, then encrypts and replaces it"}};

// ---- My messages ----

Json myMessageAnswer(long items) {
    Json list = Json::array();
    for (long i = 0; i < items; ++i)
        list.push_back({{"_id", numbered("m", i)},
                        {"time", 1767225600 + i},
                        {"detail", "回复了你的评论"},
                        {"content", {{"text", "这一局打得真不错"}}},
                        {"entry", {{"type", "article"}, {"params", {{"article_id", numbered("a", i)}}}}}});
    return Json{{"version", "v1"}, {"items", list}};
}

Registration myMessages{
    Path{"my messages", "the screen opened (the kept answer read)", 20,
         [](long stored) {
             logIn();
             check(ZUNMySpaceDataBase::saveMyMessage(myMessageAnswer(stored)), "my messages not stored");
             return Step{[=] {
                 auto answer = ZUNMySpaceDataBase::allMyMessage();
                 check(answer && (*answer)["items"].size() == static_cast<std::size_t>(stored), "my messages missing");
             }};
         },
         "the store keeps one answer and the screen shows all of it"}};

// ---- Comments: drafts and pending comments ----

Registration commentDrafts{
    Path{"comment drafts", "a composer opened (its draft read), the draft saved", 20, [](long stored) {
             auto draft = [](long target, const std::string& text) {
                 auto d = std::make_shared<ZUNCommentDraftLoader>();
                 d->userId = "u1";
                 d->targetId = numbered("a", target);
                 d->type = "article";
                 d->content = text;
                 return d;
             };
             offMain([&] {
                 for (long i = 0; i < stored; ++i)
                     check(ZUNCommentModelUploaderDatabase::saveCommentDraftModel(draft(i, "还没写完的评论")),
                           "draft not stored");
             });
             auto next = std::make_shared<long>(0);
             return Step{[=] {
                 const long target = ((*next)++ * 7919) % stored;
                 auto read = ZUNCommentModelUploaderDatabase::commentModelDraftWithUserId("u1", numbered("a", target),
                                                                                          "article", std::nullopt);
                 check(read != nullptr, "draft missing");
                 check(ZUNCommentModelUploaderDatabase::saveCommentDraftModel(draft(target, read->content + "。")),
                       "draft not saved");
             }};
         }}};

Registration pendingComments{Path{
    "comment upload queue", "a comment list opened (its pending read), one comment queued", 20, [](long stored) {
        auto comment = [](long target) {
            auto uploader = std::make_shared<ZUNCommentModelUploader>();
            uploader->userId = "u1";
            uploader->targetId = numbered("a", target);
            uploader->type = "article";
            uploader->content = "发送失败的评论";
            return uploader;
        };
        offMain([&] {
            for (long i = 0; i < stored; ++i)
                check(ZUNCommentModelUploaderDatabase::saveCommentModelUploader(comment(i)), "pending not stored");
        });
        auto next = std::make_shared<long>(stored);
        return Step{[=] {
            const long target = (*next)++;
            check(
                ZUNCommentModelUploaderDatabase::commentModelUploadersWithUserId("u1", numbered("a", target), "article")
                    .empty(),
                "unexpected pending comment");
            check(ZUNCommentModelUploaderDatabase::saveCommentModelUploader(comment(target)), "pending not saved");
            runMainQueue();  // the change notification
        }};
    }}};

// ---- Forum posts not yet published ----

Registration pendingPosts{
    Path{"forum post queue", "a forum's pending posts read, one post queued (off the main thread)", 10,
         [](long stored) {
             auto database = ZUNGameForumPostDatabase::database();
             auto post = [](long game) {
                 return ZUNGameForumPostModelUploader::uploaderWithGameId(numbered("g", game), std::string("攻略"),
                                                                          std::string("发送失败的帖子"),
                                                                          std::string("u1"), std::nullopt, 0, -1);
             };
             offMain([&] {
                 for (long i = 0; i < stored; ++i) check(database->saveUploader(post(i)), "pending post not stored");
             });
             auto next = std::make_shared<long>(stored);
             return Step{[=] {
                 offMain([&] {
                     const long game = (*next)++;
                     check(database->uploadersWithUserId("u1", numbered("g", game)).empty(), "unexpected pending post");
                     check(database->saveUploader(post(game)), "pending post not saved");
                 });
             }};
         },
         "the store is for other threads: the figures are those of the thread that calls it", true}};

// ---- The album ----

Registration albumPictures{Path{
    "album", "a picture kept for upload (off the main thread)", 10,
    [](long stored) {
        const std::optional<std::string> user = "u1";
        auto picture = smallPicture(120);
        offMain([&] {
            for (long i = 0; i < stored; ++i)
                check(ZUNUserInfoAlbumDataBase::saveImage(picture, numbered("kept-", i), user), "picture not kept");
        });
        return Step{[=] {
            offMain([&] {
                auto item = ZUNPrivateAlbumModel::initWithImage(picture);
                check(ZUNUserInfoAlbumDataBase::saveAlbumItem(*item, user).has_value(), "picture not kept");
            });
        }};
    },
    "the album saves pictures off the main thread: the figures are those of that thread", true}};

Registration albumDeletions{
    Path{"album", "a photo deleted (its id kept until the server confirms)", 10,
         [](long stored) {
             const std::optional<std::string> user = "u1";
             for (long i = 0; i < stored; ++i)
                 check(ZUNUserInfoAlbumDataBase::saveIdentifier(numbered("photo-", i), user), "id not kept");
             auto next = std::make_shared<long>(stored);
             return Step{[=] {
                 check(ZUNUserInfoAlbumDataBase::saveIdentifier(numbered("photo-", (*next)++), user), "id not kept");
             }};
         },
         "the pending ids are one user-defaults list: read, searched for the id, and the defaults file rewritten"}};

// ---- Chat: messages and conversations ----

std::string chatMessageText(long i) {
    std::string out = numbered("#", i);
    for (long s = 0; s <= i % 4; ++s) out += " 今晚八点老地方见，记得带上装备。See you there!";
    return out;
}

// Message i of the conversation with peer: incoming and outgoing in turn,
// ten a minute apart, then two hours to the next ten.
XMPPElement::Ptr chatStanza(const std::string& peer, long i, const std::string& id) {
    const std::time_t t = 1767225600 + i * 60 + (i / 10) * 7200;
    std::tm parts{};
    gmtime_r(&t, &parts);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &parts);
    const std::string body = WrenletTextMessage_jsonTextWithText(chatMessageText(i));
    std::string xml = i % 2 ? "<message xmlns='jabber:client' to='" + peer + "' type='chat' id='" + id + "'>"
                            : "<message xmlns='jabber:client' from='" + peer +
                                  "/phone' to='me@chat.test/phone' type='chat' id='" + id + "'>";
    xml += "<body>" + body + "</body><delay xmlns='urn:xmpp:delay' stamp='" + stamp + "'/></message>";
    return XMPPMessageVersioningStanzaFromStoredString(xml);
}

// The chat library's store and its client side, with a window.
struct ChatWorld {
    const XMPPJID me = *XMPPJID::jidWithString("me@chat.test/phone");
    std::shared_ptr<XMPPMessageVersioningSQLiteStorage> storage;
    std::shared_ptr<ChatMessagesTestClient> client;
    std::shared_ptr<UIWindow> window;

    ChatWorld() {
        storage =
            XMPPMessageVersioningSQLiteStorage::storageWithPath((PlatformSandbox::root() / "chat.sqlite").string());
        check(storage != nullptr, "no chat store");
        client = std::make_shared<ChatMessagesTestClient>(storage, me);
        window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
        window->makeKeyAndVisible();
    }
    void store(const std::string& peer, long i, const std::string& id, bool forwarded) {
        storage->storeStanza(chatStanza(peer, i, id), i % 2 != 0, forwarded, me);
    }
};

std::shared_ptr<ZUNUserInfoModel> chatPeerInfo() {
    auto info = std::make_shared<ZUNUserInfoModel>();
    info->userId = "peer";
    info->nickname = "阿宁";
    return info;
}

Registration chatOpen{Path{"chat messages", "a chat opened (its newest messages shown)", 100, [](long stored) {
                               auto world = std::make_shared<ChatWorld>();
                               const std::string peer = "peer@" + ZUNChatLoginManager::domainName();
                               for (long i = 0; i < stored; ++i) world->store(peer, i, numbered("m", i), true);
                               world->storage->flush();
                               auto manager = WrenletMessageManager::managerWithClient(world->client);
                               runMainQueue();
                               return Step{[=] {
                                   auto page = ZUNChatViewController::initWithUserInfo(chatPeerInfo());
                                   page->setChatManagers(manager, nullptr);
                                   world->window->setRootViewController(page);
                                   PlatformClock::advance(0.05);
                                   runMainQueue();
                                   page->collectionView()->layoutIfNeeded();
                                   check(page->collectionView()->numberOfItemsInSection(0) > 0,
                                         "the chat shows nothing");
                                   world->window->setRootViewController(nullptr);
                                   runMainQueue();
                               }};
                           }}};

Registration chatArrives{Path{"chat messages", "a message arrives in the open chat", 100, [](long stored) {
                                  auto world = std::make_shared<ChatWorld>();
                                  const std::string peer = "peer@" + ZUNChatLoginManager::domainName();
                                  for (long i = 0; i < stored; ++i) world->store(peer, i, numbered("m", i), true);
                                  world->storage->flush();
                                  auto manager = WrenletMessageManager::managerWithClient(world->client);
                                  auto page = ZUNChatViewController::initWithUserInfo(chatPeerInfo());
                                  page->setChatManagers(manager, nullptr);
                                  world->window->setRootViewController(page);
                                  PlatformClock::advance(0.05);
                                  runMainQueue();
                                  auto next = std::make_shared<long>(stored);
                                  return Step{[=] {
                                      const auto before = page->collectionView()->numberOfItemsInSection(0);
                                      // The store's write is the library's (its own queue); the page's
                                      // part is the change on the main thread.
                                      world->store(peer, *next, numbered("m", *next), false);
                                      ++*next;
                                      world->storage->flush();
                                      runMainQueueUntil(
                                          [&] { return page->collectionView()->numberOfItemsInSection(0) > before; });
                                      PlatformClock::advance(0.5);
                                      runMainQueue();
                                  }};
                              }}};

Registration conversations{
    Path{"chat conversations", "the conversation list opened", 20,
         [](long stored) {
             auto world = std::make_shared<ChatWorld>();
             for (long c = 0; c < stored; ++c)
                 world->store(numbered("peer", c) + "@chat.test", c * 2, numbered("c", c), true);
             world->storage->flush();
             auto manager = WrenletConversationManager::managerWithClient(world->client);
             runMainQueue();
             return Step{[=] {
                 auto list =
                     ZUNChatConversationListViewController::initWithConversationManager(manager, [] { return true; });
                 world->window->setRootViewController(list);
                 runMainQueue();
                 list->tableView()->layoutIfNeeded();
                 check(list->tableView()->numberOfRowsInSection(0) == stored, "the list lacks conversations");
                 world->window->setRootViewController(nullptr);
                 runMainQueue();
             }};
         },
         "the live list makes every conversation on the main thread; the rows' drafts and profiles are read in batches "
         "of 30 off it"}};

// ---- Lists that grow page by page ----

// The controller as the root of a phone-sized window on screen, laid out.
std::shared_ptr<UIWindow> onScreen(const std::shared_ptr<UIViewController>& controller) {
    auto window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
    window->setRootViewController(controller);
    window->makeKeyAndVisible();
    controller->view()->layoutIfNeeded();
    runMainQueue();
    return window;
}

// The last screen of a table laid out (the rows a "load more" brought).
void showBottom(UITableView& table) {
    table.layoutIfNeeded();
    const CGFloat end = table.contentSize().height - table.bounds().size.height;
    table.setContentOffset(CGPointMake(0, std::max<CGFloat>(0, end)));
    table.layoutIfNeeded();
}

std::shared_ptr<ZUNCommentModel> growthComment(long i) {
    auto comment = std::make_shared<ZUNCommentModel>();
    comment->identifier = numbered("c", i);
    auto user = std::make_shared<ZUNUserInfoModel>();
    user->userId = numbered("u", i % 50);
    user->nickname = numbered("玩家", i % 50);
    comment->user = user;
    comment->time = 1.7e9 - static_cast<double>(i) * 60;
    comment->setContent(numbered("这一局打得真不错，下次再一起开黑吧！#", i));
    return comment;
}

Registration commentList{Path{"comments", "one more page of 20 comments shown", 20,
                              [](long stored) {
                                  auto controller = std::make_shared<ZUNCommentTableViewController>();
                                  controller->setDataManager(std::make_shared<ZUNCommentViewControllerDataManager>());
                                  auto window = onScreen(controller);
                                  controller->addSectionWithName("New");
                                  ZUNCommentTableViewController::Items items;
                                  for (long i = 0; i < stored; ++i) items.push_back(growthComment(i));
                                  controller->setData(items, "New");
                                  showBottom(*controller->tableView());
                                  auto next = std::make_shared<long>(stored);
                                  return Step{[=] {
                                      ZUNCommentTableViewController::Items page;
                                      for (int i = 0; i < 20; ++i) page.push_back(growthComment((*next)++));
                                      check(controller->addData(page, "New").has_value(), "comments not added");
                                      showBottom(*controller->tableView());
                                      (void)window;
                                  }};
                              },
                              "each new comment is compared with every listed row (rows the list holds are skipped)"}};

std::shared_ptr<ZUNGameForumPost> growthPost(long i) {
    return ZUNGameForumPostModel::modelFromJSON(
        {{"_id", numbered("t", i)},
         {"game_id", "g1"},
         {"time", 1'700'000'000 - i * 60},
         {"title", numbered("帖子 这一局的阵容到底该怎么搭配才好？#", i)},
         {"images", Json::array()},
         {"tags", Json::array()},
         {"reward_flower_count", 0},
         {"reward_type", nullptr},
         {"like_count", i},
         {"comment_count", i % 17},
         {"user", {{"_id", numbered("u", i % 50)}, {"nickname", numbered("玩家", i % 50)}}}});
}

Registration forumPosts{Path{"forum posts", "one more page of 20 posts shown", 20,
                             [](long stored) {
                                 auto controller = std::make_shared<ZUNGameForumPostListViewController>();
                                 auto window = onScreen(controller);
                                 ZUNGameForumPostListViewController::DataList data;
                                 for (long i = 0; i < stored; ++i) data.push_back(growthPost(i));
                                 controller->setData(data);
                                 showBottom(*controller->tableView());
                                 auto next = std::make_shared<long>(stored);
                                 return Step{[=] {
                                     ZUNGameForumPostListViewController::DataList page;
                                     for (int i = 0; i < 20; ++i) page.push_back(growthPost((*next)++));
                                     controller->appendData(page);
                                     showBottom(*controller->tableView());
                                     check(controller->currentData().size() == static_cast<std::size_t>(*next),
                                           "posts not added");
                                     (void)window;
                                 }};
                             },
                             "each new post is compared with every listed row (posts the list holds are skipped)"}};

Json growthArticles(long first, long count) {
    Json list = Json::array();
    for (long i = first; i < first + count; ++i)
        list.push_back({{"style", "text"},
                        {"type", "article"},
                        {"title", numbered("版本更新公告 #", i)},
                        {"abstract", "摘要 summary of the article"},
                        {"publish_time", 1700000000 - i * 3600},
                        {"view_count", i * 13 % 5000},
                        {"target", numbered("article-", i)},
                        {"identifier", numbered("a", i)},
                        {"icon", "http://127.0.0.1:9/feed-pictures/1.jpg"},
                        {"forum_title", "沧岭论坛"},
                        {"entry", {{"type", "article"}, {"params", {{"article_id", numbered("a", i)}}}}}});
    return list;
}

Registration bookmarks{
    Path{"bookmarks", "one more page of 10 bookmarks shown", 20,
         [](long stored) {
             auto controller = std::make_shared<ZUNMyBookmarksViewController>();
             auto window = onScreen(controller);
             controller->reloadArticles(growthArticles(0, stored));
             runMainQueueUntil([&] { return controller->tableView()->numberOfRowsInSection(0) == stored; });
             showBottom(*controller->tableView());
             auto next = std::make_shared<long>(stored);
             return Step{[=] {
                 controller->addMoreArticles(growthArticles(*next, 10));
                 *next += 10;
                 runMainQueueUntil([&] { return controller->tableView()->numberOfRowsInSection(0) == *next; });
                 showBottom(*controller->tableView());
                 (void)window;
             }};
         },
         "each view count the page raises makes the cell manager look through every listed row"}};

Json growthRequests(long first, long count) {
    Json list = Json::array();
    for (long i = first; i < first + count; ++i)
        list.push_back({{"request_id", numbered("r", i)},
                        {"status", "init"},
                        {"user", {{"_id", numbered("u", i)}, {"nickname", numbered("想一起玩的人", i)}}}});
    return list;
}

Registration friendRequests{
    Path{"friend requests", "one more page of 10 requests shown", 20, [](long stored) {
             auto controller = std::make_shared<ZUNFriendRequestListViewController>();
             auto window = onScreen(controller);
             (void)controller->appendData(ZUNFriendRequestModel::modelsFromJSONArray(growthRequests(0, stored)));
             controller->tableView()->reloadData();
             showBottom(*controller->tableView());
             auto next = std::make_shared<long>(stored);
             return Step{[=] {
                 const auto rows =
                     controller->appendData(ZUNFriendRequestModel::modelsFromJSONArray(growthRequests(*next, 10)));
                 *next += 10;
                 check(rows.size() == 10, "requests not added");
                 controller->tableView()->beginUpdates();
                 controller->tableView()->insertRowsAtIndexPaths(rows, UITableViewRowAnimationAutomatic);
                 controller->tableView()->endUpdates();
                 showBottom(*controller->tableView());
                 (void)window;
             }};
         }}};

// ---- The layout solver: one change to a window of constrained cells ----

// A stacked table of `cells` (bench/BenchLayoutTable.h) whose first cell
// changes: every cell below it moves, so the step's work is linear in the
// cells (what a list of constrained cells in one window pays).
Step solverConstantChange(long cells, bool mixed) {
    auto table = std::make_shared<BenchLayoutTable>(static_cast<int>(cells));
    if (mixed) {
        table->buildMixed();
    } else {
        table->buildRequired();
    }
    auto height = std::make_shared<double>(44);
    return Step{[=] {
        *height = *height == 44 ? (mixed ? 80 : 60) : 44;
        check(table->solver.setConstant(table->heights.front(), *height) == LayoutSolverError::None,
              "the solver refused the change");
        table->solver.updateVariables();
        const double expected = mixed ? table->mixedLastTop(*height) : table->requiredLastTop(*height);
        check(std::abs(table->y.back().value() - expected) < 0.5, "the change did not move the last cell");
    }};
}

constexpr const char* kSolverChangeNote =
    "every cell below the first moves: as many rows shift and values are written; instructions linear, the rest "
    "is the rows outgrowing a core's L2 (docs/platform-autolayout.md, \"Growth\")";
constexpr const char* kSolverRemakeNote =
    "the height's marker leaves the rows of every cell below and comes back: twice as many rows; instructions "
    "linear, the rest is the rows outgrowing a core's L2 (docs/platform-autolayout.md, \"Growth\")";

Registration solverRequiredChange{Path{"layout solver, required table", "the first cell's height changed", 250,
                                       [](long cells) { return solverConstantChange(cells, false); }, kSolverChangeNote,
                                       false, 4}};

Registration solverMixedChange{Path{"layout solver, mixed table", "the first cell's minimum height changed", 250,
                                    [](long cells) { return solverConstantChange(cells, true); }, kSolverChangeNote,
                                    false, 4}};

Registration solverRemoveAndAdd{Path{
    "layout solver, required table", "the first cell's height removed and added again", 250,
    [](long cells) {
        auto table = std::make_shared<BenchLayoutTable>(static_cast<int>(cells));
        table->buildRequired();
        return Step{[=] {
            check(table->solver.removeConstraint(table->heights.front()) == LayoutSolverError::None,
                  "the height was not removed");
            const LayoutAddResult added = table->solver.addConstraint({table->h.front(), LayoutRelation::Equal, 44});
            check(added.ok(), "the height was not added again");
            table->heights.front() = added.handle;
            check(std::abs(table->solver.value(table->y.back()) - table->requiredLastTop(44)) < 0.5,
                  "the height added back does not hold the cells in place");
        }};
    },
    kSolverRemakeNote, false, 4}};

// ---- Static files ----

Registration staticFiles{Path{"static files", "a local page's file loaded (html://)", 100, [](long stored) {
                                  const fs::path root = ZUNStaticFilesManager::manager()->path();
                                  fs::remove_all(root);
                                  const std::string page = "<html><body>" + std::string(2000, 'x') + "</body></html>";
                                  for (long i = 0; i < stored; ++i) {
                                      const fs::path folder = root / numbered("page-", i % 100);
                                      if (i < 100) fs::create_directories(folder);
                                      std::ofstream(folder / numbered("file-", i).append(".html")) << page;
                                  }
                                  NSURLProtocol::registerClass<ZUNHtmlURLProtocol>();
                                  auto next = std::make_shared<long>(0);
                                  return Step{[=] {
                                      const long i = ((*next)++ * 7919) % stored;
                                      const std::string url =
                                          numbered(numbered("html://page-", i % 100) + "/file-", i) + ".html";
                                      std::shared_ptr<NSURLResponse> response;
                                      NSErrorPtr error;
                                      auto data = NSURLConnection::sendSynchronousRequest(
                                          NSURLRequest(*NSURL::URLWithString(url)), &response, &error);
                                      check(data && data->size() == page.size(), "the local page did not load: " + url);
                                  }};
                              }}};

// ---- Measuring ----

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// In a process of its own (singletons and files fresh): the path at
// `stored`; repeat: steps per sample (0: chosen here, to reach 2 ms of
// main-thread CPU). Prints "repeat main process" (seconds per step, medians).
int measureInThisProcess(const Path& path, long stored, int samples, long repeat) {
    benchSandbox();
    PlatformClock::useManualClock();
    NSRunLoop::mainRunLoop();
    Step step = path.prepare(stored);
    step.run();
    step.run();
    long steps = 2;
    auto cpu = [&path] { return path.offMainThread ? offMainSeconds() : threadCPU(); };
    if (repeat == 0) {
        const double start = cpu();
        while (cpu() - start < 0.002 && repeat < 100000) {
            step.run();
            ++repeat;
        }
        steps += repeat;
        repeat = std::max(1L, repeat);
    }
    std::vector<double> mainTimes, processTimes;
    for (int s = 0; s < samples; ++s) {
        const double main0 = cpu(), process0 = processCPU();
        for (long r = 0; r < repeat; ++r) step.run();
        mainTimes.push_back((cpu() - main0) / static_cast<double>(repeat));
        processTimes.push_back((processCPU() - process0) / static_cast<double>(repeat));
    }
    steps += repeat * samples;
    if (step.verify) step.verify(steps);
    std::printf("%ld %.9f %.9f\n", repeat, median(mainTimes), median(processTimes));
    return 0;
}

struct Figures {
    long repeat = 0;
    double mainSeconds = 0;
    double processSeconds = 0;
};

// Runs this program for one path and size; its figures.
Figures measureInChild(const char* self, std::size_t index, long stored, int samples, long repeat) {
    const std::string command = std::string("'") + self + "' --measure " + std::to_string(index) + " " +
                                std::to_string(stored) + " " + std::to_string(samples) + " " + std::to_string(repeat);
    FILE* child = popen(command.c_str(), "r");
    if (!child) fail("cannot run " + command);
    Figures figures;
    const int read = std::fscanf(child, "%ld %lf %lf", &figures.repeat, &figures.mainSeconds, &figures.processSeconds);
    const int status = pclose(child);
    if (read != 3 || status != 0) fail(std::string("the measurement of \"") + paths()[index].name + "\" failed");
    return figures;
}

}  // namespace growth

int main(int argc, char** argv) {
    using namespace growth;
    if (argc == 6 && std::string(argv[1]) == "--measure") {
        const auto index = static_cast<std::size_t>(std::stoul(argv[2]));
        if (index >= paths().size()) fail("no such path");
        return measureInThisProcess(paths()[index], std::stol(argv[3]), std::stoi(argv[4]), std::stol(argv[5]));
    }
    if (argc == 2 && std::string(argv[1]) == "--list") {
        for (std::size_t i = 0; i < paths().size(); ++i)
            std::printf("%zu\t%s: %s\n", i, paths()[i].name, paths()[i].step);
        return 0;
    }
    // The smoke form: one sample, at N and 2 N.
    int samples = benchSize(15, 1), runs = 1;
    std::string filter;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--samples" && i + 1 < argc)
            samples = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--filter" && i + 1 < argc)
            filter = argv[++i];
        else
            fail("usage: bench_growth [--samples K] [--runs R] [--filter TEXT] | --list");
    }
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    std::printf("| path | step | stored N → M | µs at N | µs at M | exponent | exponent, process | note |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    auto exponent = [](double a, double b, long scale) {
        return a > 0 && b > 0 ? std::log(b / a) / std::log(static_cast<double>(scale)) : NAN;
    };
    // min / median / max of the runs (the median alone for one run).
    auto spread = [](std::vector<double> values, const char* format) {
        std::sort(values.begin(), values.end());
        char text[96];
        const double mid = values[values.size() / 2];
        if (values.size() == 1)
            std::snprintf(text, sizeof text, format, mid);
        else {
            std::string three = std::string(format) + " / " + format + " / " + format;
            std::snprintf(text, sizeof text, three.c_str(), values.front(), mid, values.back());
        }
        return std::string(text);
    };
    for (std::size_t i = 0; i < paths().size(); ++i) {
        const Path& path = paths()[i];
        if (!filter.empty() && std::string(path.name).find(filter) == std::string::npos) continue;
        const long scale = benchSize(path.scale, 2L);
        std::vector<double> smallTimes, largeTimes, mainExponents, processExponents;
        long repeat = 0;
        for (int r = 0; r < runs; ++r) {
            // N and 100 N (or the path's scale) one after the other, so both meet the same load.
            const Figures small = measureInChild(self.c_str(), i, path.n, samples, repeat);
            repeat = small.repeat;
            const Figures large = measureInChild(self.c_str(), i, path.n * scale, samples, repeat);
            smallTimes.push_back(small.mainSeconds * 1e6);
            largeTimes.push_back(large.mainSeconds * 1e6);
            mainExponents.push_back(exponent(small.mainSeconds, large.mainSeconds, scale));
            processExponents.push_back(exponent(small.processSeconds, large.processSeconds, scale));
        }
        std::printf("| %s | %s | %ld → %ld | %s | %s | %s | %s | %s |\n", path.name, path.step, path.n, path.n * scale,
                    spread(smallTimes, "%.0f").c_str(), spread(largeTimes, "%.0f").c_str(),
                    spread(mainExponents, "%.2f").c_str(), spread(processExponents, "%.2f").c_str(), path.note);
        std::fflush(stdout);
    }
    return 0;
}
