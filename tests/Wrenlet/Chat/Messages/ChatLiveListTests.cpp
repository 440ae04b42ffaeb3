#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <thread>

#include "ChatMessagesTestSupport.h"
#include "Platform/UIKit/UIImage.h"
#include "Wrenlet/Messages/WrenletConversation.h"
#include "Wrenlet/Messages/WrenletConversationManager.h"
#include "Wrenlet/Messages/WrenletMessage.h"
#include "Wrenlet/Messages/WrenletMessageViewer.h"

namespace {

// Records a list's calls as "will", "did", "add <i>", "update <i>", "delete <i>".
class ChatListRecorder : public WrenletMessageViewerDelegate, public WrenletConversationViewerDelegate {
public:
    void messageViewerWillChangeContent(WrenletMessageViewer&) override { calls.push_back("will"); }
    void messageViewerDidChangeContent(WrenletMessageViewer&) override { calls.push_back("did"); }
    void messageViewerDidAddMessage(WrenletMessageViewer&, const std::shared_ptr<WrenletMessage>&,
                                    std::uint64_t i) override {
        calls.push_back("add " + std::to_string(i));
    }
    void messageViewerDidUpdateMessage(WrenletMessageViewer&, const std::shared_ptr<WrenletMessage>& m,
                                       const std::shared_ptr<WrenletMessage>& old, std::uint64_t i) override {
        calls.push_back("update " + std::to_string(i));
        updated = m;
        previous = old;
    }
    void messageViewerDidDeleteMessage(WrenletMessageViewer&, const std::shared_ptr<WrenletMessage>&,
                                       std::uint64_t i) override {
        calls.push_back("delete " + std::to_string(i));
    }
    void conversationViewerWillChangeContent(WrenletConversationViewer&) override { calls.push_back("will"); }
    void conversationViewerDidChangeContent(WrenletConversationViewer&) override { calls.push_back("did"); }
    void conversationViewerDidAddConversation(WrenletConversationViewer&, const std::shared_ptr<WrenletConversation>&,
                                              std::uint64_t i) override {
        calls.push_back("add " + std::to_string(i));
    }
    void conversationViewerDidUpdateConversation(WrenletConversationViewer&,
                                                 const std::shared_ptr<WrenletConversation>&,
                                                 std::uint64_t i) override {
        calls.push_back("update " + std::to_string(i));
    }
    void conversationViewerDidDeleteConversation(WrenletConversationViewer&,
                                                 const std::shared_ptr<WrenletConversation>&,
                                                 std::uint64_t i) override {
        calls.push_back("delete " + std::to_string(i));
    }
    std::vector<std::string> calls;
    std::shared_ptr<WrenletMessage> updated, previous;
};

class ChatTotalRecorder : public WrenletConversationManagerDelegate {
public:
    void conversationManagerDidChangeTotalUnreadCount(WrenletConversationManager&, std::uint64_t total) override {
        totals.push_back(total);
    }
    std::vector<std::uint64_t> totals;
};

std::string chatListStamp(int second) {
    char text[32];
    std::snprintf(text, sizeof text, "2026-01-01T00:%02d:%02dZ", second / 60, second % 60);
    return text;
}

}  // namespace

class ChatLiveListTest : public ChatMessagesTest {
protected:
    // n incoming messages "m<i>" at seconds 0 … n-1 (or the given seconds).
    void fill(int n, const std::vector<int>& seconds = {}) {
        for (int i = 0; i < n; ++i) {
            const int second = seconds.empty() ? i : seconds[i];
            storage->storeStanza(
                stanza(chatStoreIncoming("m" + std::to_string(i), "x", chatStoreDelay(chatListStamp(second)))), false,
                false, me);
        }
        settle();
    }
    std::shared_ptr<WrenletMessageViewer> viewer(std::uint64_t capacity, const std::string& peer = "peer@chat.test") {
        auto v = WrenletMessageViewer::viewerWithClient(client, WrenletAccount::accountWithString(peer), capacity);
        v->setDelegate(recorder);
        return v;
    }
    std::vector<std::string> ids(const WrenletMessageViewer& v) {
        std::vector<std::string> out;
        for (std::uint64_t i = 0; i < v.count(); ++i) {
            const auto m = v.objectAtIndex(i);
            out.push_back(m ? m->messageID().value_or("?") : "none");
        }
        return out;
    }
    // Each listed index's stored row is its message's; none past the end.
    void expectStoredRowsMatch(const WrenletMessageViewer& v) {
        for (std::uint64_t i = 0; i < v.count(); ++i) {
            const auto m = v.objectAtIndex(i);
            ASSERT_TRUE(m) << i;
            EXPECT_EQ(v.storedRowAtIndex(i), m->coreDataObject().objectID) << i;
        }
        EXPECT_EQ(v.storedRowAtIndex(v.count()), std::nullopt);
    }
    std::shared_ptr<ChatListRecorder> recorder = std::make_shared<ChatListRecorder>();
};

TEST_F(ChatLiveListTest, CapacityAndGrowth) {
    fill(30);
    EXPECT_EQ(viewer(0)->count(), 30u);
    const auto v = viewer(20);
    EXPECT_EQ(v->count(), 20u);
    EXPECT_EQ(v->objectAtIndex(0)->messageID(), "m10");
    EXPECT_EQ(v->objectAtIndex(19)->messageID(), "m29");

    expectStoredRowsMatch(*v);

    EXPECT_EQ(v->expandCapacity(20), 10u);
    EXPECT_EQ(v->count(), 20u) << "shown once delivered";
    expectStoredRowsMatch(*v);
    runUntilIdle();
    std::vector<std::string> expected{"will"};
    for (int k = 9; k >= 0; --k) expected.push_back("add " + std::to_string(k));
    expected.push_back("did");
    EXPECT_EQ(recorder->calls, expected);
    EXPECT_EQ(v->count(), 30u);
    EXPECT_EQ(v->objectAtIndex(0)->messageID(), "m0");
    EXPECT_EQ(v->objectAtIndex(29)->messageID(), "m29");
    expectStoredRowsMatch(*v);

    recorder->calls.clear();
    EXPECT_EQ(v->expandCapacity(20), 0u);
    runUntilIdle();
    EXPECT_TRUE(recorder->calls.empty());
}

TEST_F(ChatLiveListTest, TiesWithTheOldestShownAreShown) {
    // m3, m4 and m5 share a time; m5 is the 20th newest.
    std::vector<int> seconds{0, 1, 2, 5, 5, 5};
    for (int i = 6; i < 25; ++i) seconds.push_back(i);
    fill(25, seconds);
    EXPECT_EQ(viewer(20)->count(), 22u);
    EXPECT_EQ(viewer(19)->count(), 19u);
    EXPECT_EQ(viewer(21)->count(), 22u);
    EXPECT_EQ(viewer(23)->count(), 23u);
}

TEST_F(ChatLiveListTest, ChangesAreRelayed) {
    fill(3);
    const auto v = viewer(10);
    store(chatStoreIncoming("new", "x", chatStoreDelay(chatListStamp(100))));
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"will", "add 3", "did"}));
    EXPECT_EQ(v->objectAtIndex(v->count() - 1)->messageID(), "new");

    recorder->calls.clear();
    store(chatStoreOutgoing("own", "x", chatStoreDelay(chatListStamp(200))), true);
    recorder->calls.clear();
    storage->updateMessageAck(stanza("<message type='ack' id='own'/>"), me);
    settle();
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"will", "update 4", "did"}));
    EXPECT_EQ(recorder->updated->status(), 1u);
    EXPECT_EQ(recorder->previous->status(), 0u);

    recorder->calls.clear();
    storage->removeMessage("m1", me, false);
    settle();
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"will", "delete 1", "did"}));
    EXPECT_EQ(ids(*v), (std::vector<std::string>{"m0", "m2", "new", "own"}));

    // A change that compares equal is not reported; another conversation is not listed.
    recorder->calls.clear();
    store(chatStoreIncoming("elsewhere", "x", {}, "other@chat.test/a"));
    EXPECT_TRUE(recorder->calls.empty());
    const auto other =
        WrenletMessageViewer::viewerWithClient(client, WrenletAccount::accountWithString("other@chat.test"), 0);
    EXPECT_EQ(v->indexOfObject(other->objectAtIndex(0)), WrenletMessageViewer::NSNotFound);
    EXPECT_EQ(v->indexOfObject(v->objectAtIndex(2)), 2u);
}

// A change reads the listed ids, then only the rows it needs; a batch of
// many rows, or rows gone meanwhile, read the list whole: the list ends the
// same either way.
TEST_F(ChatLiveListTest, ChangesOfManyRowsAtOnce) {
    fill(3);
    const auto v = viewer(0);
    const std::string peer = "peer@chat.test";
    std::vector<std::string> expected = ids(*v);
    for (int i = 0; i < 40; ++i) {
        const std::string id = "sync" + std::to_string(i);
        storage->storeStanza(stanza(chatStoreIncoming(id, "x", chatStoreDelay(chatListStamp(100 + i)))), false, true,
                             me);
        expected.push_back(id);
    }
    settle();
    EXPECT_EQ(ids(*v), expected);
    EXPECT_EQ(std::count(recorder->calls.begin(), recorder->calls.end(), "will"),
              std::count(recorder->calls.begin(), recorder->calls.end(), "did"));
    expectStoredRowsMatch(*v);

    // The ids are those of the full read, in its order.
    const auto context = storage->mainThreadContext();
    std::vector<std::int64_t> rows;
    for (const auto& record : context->messages("me@chat.test", peer, true)) rows.push_back(record.objectID);
    EXPECT_EQ(context->messageObjectIDs("me@chat.test", peer), rows);
    EXPECT_EQ(rows.size(), 43u);

    // Several removed in one go, then one stored: each change leaves the list
    // as a fresh one over the store.
    recorder->calls.clear();
    for (int i = 0; i < 20; ++i) storage->removeMessage("sync" + std::to_string(i), me, false);
    store(chatStoreIncoming("late", "x", chatStoreDelay(chatListStamp(500))));
    EXPECT_EQ(ids(*v), ids(*viewer(0)));
    EXPECT_EQ(v->count(), 24u);
}

namespace {

// Follows a list's batches as a table view applies them: deletions at old
// indexes, then insertions at new ones; an update names a row at its old
// index. `rows` is the table's content.
class ChatListMirror : public WrenletMessageViewerDelegate {
public:
    void messageViewerWillChangeContent(WrenletMessageViewer&) override {
        deleted.clear();
        inserted.clear();
    }
    void messageViewerDidAddMessage(WrenletMessageViewer&, const std::shared_ptr<WrenletMessage>& m,
                                    std::uint64_t i) override {
        inserted.emplace_back(i, m->messageID().value_or("?"));
    }
    void messageViewerDidDeleteMessage(WrenletMessageViewer&, const std::shared_ptr<WrenletMessage>&,
                                       std::uint64_t i) override {
        deleted.push_back(i);
    }
    void messageViewerDidUpdateMessage(WrenletMessageViewer&, const std::shared_ptr<WrenletMessage>& m,
                                       const std::shared_ptr<WrenletMessage>&, std::uint64_t i) override {
        ASSERT_LT(i, rows.size());
        EXPECT_EQ(rows[i], m->messageID().value_or("?")) << "update " << i;
    }
    void messageViewerDidChangeContent(WrenletMessageViewer&) override {
        std::sort(deleted.rbegin(), deleted.rend());
        EXPECT_EQ(std::adjacent_find(deleted.begin(), deleted.end()), deleted.end()) << "a row deleted twice";
        for (const auto i : deleted) {
            ASSERT_LT(i, rows.size());
            rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(i));
        }
        std::sort(inserted.begin(), inserted.end());
        for (const auto& [i, id] : inserted) {
            ASSERT_LE(i, rows.size());
            rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(i), id);
        }
    }
    std::vector<std::string> rows;
    std::vector<std::uint64_t> deleted;
    std::vector<std::pair<std::uint64_t, std::string>> inserted;
};

}  // namespace

// Random stores, bursts, removals, acknowledgements, saves heard late and
// growth: after every step the list is the store's conversation from the
// list's first time on, and its batches turned the table's rows into it.
TEST_F(ChatLiveListTest, RandomChangesKeepTheListTrueAndItsBatchesConsistent) {
    for (const unsigned seed : {1u, 2u, 3u, 7u, 42u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        storage->removeConversation(me, *XMPPJID::jidWithString("peer@chat.test"));
        settle();
        std::mt19937 random(seed);
        auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
        int next = 0;
        auto incoming = [&](int second, const std::string& from = "peer@chat.test/desk") {
            const std::string id = "s" + std::to_string(seed) + "-" + std::to_string(next++);
            storage->storeStanza(stanza(chatStoreIncoming(id, "x", chatStoreDelay(chatListStamp(second)), from)), false,
                                 false, me);
            return id;
        };
        for (int i = 0; i < 30; ++i) incoming(100 + i - i % 3);  // ties in threes
        settle();

        auto mirror = std::make_shared<ChatListMirror>();
        const auto v =
            WrenletMessageViewer::viewerWithClient(client, WrenletAccount::accountWithString("peer@chat.test"), 10);
        v->setDelegate(mirror);
        mirror->rows = ids(*v);
        auto firstTime = [&] { return v->objectAtIndex(0)->timestamp()->timeIntervalSince1970(); };
        double since = firstTime();
        const auto context = storage->mainThreadContext();
        std::vector<std::string> own;
        for (int step = 0; step < 60; ++step) {
            const int kind = pick(0, 9);
            if (kind <= 3) {
                incoming(pick(60, 400));
            } else if (kind == 4) {
                for (int k = pick(3, 20); k > 0; --k) incoming(pick(60, 400));  // one save
            } else if (kind == 5) {
                incoming(pick(60, 400), "other@chat.test/a");
            } else if (kind == 6) {
                const auto all = context->messages("me@chat.test", "peer@chat.test", true);
                if (!all.empty()) {
                    storage->removeMessage(*all[static_cast<std::size_t>(pick(0, int(all.size()) - 1))].elementID, me,
                                           false);
                }
            } else if (kind == 7) {
                // Saves the main thread hears only after the next one committed.
                incoming(pick(60, 400));
                storage->flush();
                const auto all = context->messages("me@chat.test", "peer@chat.test", true);
                storage->removeMessage(*all.back().elementID, me, false);
                storage->flush();
                incoming(pick(60, 400));
            } else if (kind == 8) {
                own.push_back("own" + std::to_string(step));
                storage->storeStanza(stanza(chatStoreOutgoing(own.back(), "x")), true, false, me);
                if (own.size() > 1) {
                    storage->updateMessageAck(stanza("<message type='ack' id='" + own[own.size() - 2] + "'/>"), me);
                }
            } else {
                v->expandCapacity(static_cast<std::uint64_t>(pick(1, 8)));
            }
            settle();
            if (kind == 9) since = firstTime();
            std::vector<std::string> expected;
            std::vector<unsigned> statuses, listedStatuses;
            for (const auto& record : context->messages("me@chat.test", "peer@chat.test", true,
                                                        NSDate::dateWithTimeIntervalSince1970(since))) {
                expected.push_back(record.elementID.value_or("?"));
                statuses.push_back(record.status);
            }
            ASSERT_EQ(ids(*v), expected) << "step " << step << " kind " << kind;
            ASSERT_EQ(mirror->rows, expected) << "step " << step << " kind " << kind;
            for (std::uint64_t i = 0; i < v->count(); ++i) listedStatuses.push_back(v->objectAtIndex(i)->status());
            ASSERT_EQ(listedStatuses, statuses) << "step " << step << " kind " << kind;
            expectStoredRowsMatch(*v);
        }
    }
}

TEST_F(ChatLiveListTest, ImageKeepsItsLoadedImageAcrossUpdates) {
    const std::string element = "<image xmlns='urn:qwds:wrenlet' width='2' height='2'>https://f.test/a</image>";
    store(chatStoreIncoming("img", "x", element));
    const auto v = viewer(0);
    const auto before = std::dynamic_pointer_cast<WrenletImageMessage>(v->objectAtIndex(0));
    ASSERT_TRUE(before);
    auto loaded = UIImage::imageWithRGBAData(1, 1, std::vector<uint8_t>(4, 1));
    before->setCachedImage(loaded);
    auto again = stanza(chatStoreIncoming("img", "x", element));
    XMPPMessageSetThumbnailData(again, NSData{1});
    storage->storeStanza(again, false, false, me);
    settle();
    const auto after = std::dynamic_pointer_cast<WrenletImageMessage>(v->objectAtIndex(0));
    ASSERT_NE(after, before);
    EXPECT_EQ(after->cachedImage(), loaded);
}

TEST_F(ChatLiveListTest, ViewingMode) {
    fill(1);
    {
        const auto v = viewer(0);
        v->setViewing(true);
        v->setViewing(true);
        EXPECT_EQ(client->viewingCalls, (std::vector<bool>{true}));
        store(chatStoreIncoming("seen", "x"));
        EXPECT_FALSE(v->objectAtIndex(v->count() - 1)->unread());
    }
    // Released: viewing ends.
    EXPECT_EQ(client->viewingCalls, (std::vector<bool>{true, false}));
    store(chatStoreIncoming("later", "x"));
    EXPECT_TRUE(message("later").unread);
}

TEST_F(ChatLiveListTest, ProgressReachesTheListedMessage) {
    class Progress : public WrenletMessageViewerDelegate {
    public:
        void messageViewerDidUploadMessage(WrenletMessageViewer&, const std::shared_ptr<WrenletMessage>& m,
                                           float p) override {
            seen.push_back(*m->messageID() + " " + std::to_string(static_cast<int>(p * 100)));
        }
        std::vector<std::string> seen;
    };
    fill(1);
    store(chatStoreIncoming("x1", "x", {}, "other@chat.test/a"));
    const auto v = viewer(0);
    auto progress = std::make_shared<Progress>();
    v->setDelegate(progress);
    v->xmppMultimediaMessageDidUploadMessage(stanza("<message id='m0'/>"), 0.5f);
    v->xmppMultimediaMessageDidUploadMessage(stanza("<message id='x1'/>"), 0.5f);
    EXPECT_TRUE(progress->seen.empty()) << "delivered asynchronously";
    runUntilIdle();
    EXPECT_EQ(progress->seen, (std::vector<std::string>{"m0 50"}));
}

TEST_F(ChatLiveListTest, ConversationList) {
    for (int i = 0; i < 4; ++i) {
        store(chatStoreIncoming("c" + std::to_string(i), "x", chatStoreDelay(chatListStamp(i)),
                                "p" + std::to_string(i) + "@chat.test/a"));
    }
    auto manager = WrenletConversationManager::managerWithClient(client);
    const auto list = manager->createConversationViewer();
    list->setDelegate(recorder);
    ASSERT_EQ(list->count(), 4u);
    EXPECT_EQ(list->objectAtIndex(0)->chatAccount()->full(), "p3@chat.test");
    EXPECT_EQ(list->objectAtIndex(3)->chatAccount()->full(), "p0@chat.test");

    store(chatStoreIncoming("n1", "x", chatStoreDelay(chatListStamp(10)), "p0@chat.test/a"));
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"will", "delete 3", "add 0", "did"}));
    recorder->calls.clear();
    store(chatStoreIncoming("n2", "x", chatStoreDelay(chatListStamp(11)), "p0@chat.test/a"));
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"will", "update 0", "did"}));
    EXPECT_EQ(list->objectAtIndex(0)->unreadCount(), 3u);
    EXPECT_EQ(list->indexOfObject(list->objectAtIndex(2)), 2u);

    recorder->calls.clear();
    manager->deleteConversation(WrenletAccount::accountWithString("p1@chat.test"));
    settle();
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"will", "delete 3", "did"}));
    EXPECT_EQ(list->count(), 3u);
}

TEST_F(ChatLiveListTest, TotalUnreadCount) {
    auto manager = WrenletConversationManager::managerWithClient(client);
    auto totals = std::make_shared<ChatTotalRecorder>();
    manager->addDelegate(totals);
    manager->createUnreadCountMonitor(client->account);
    runUntilIdle();
    EXPECT_TRUE(totals->totals.empty()) << "0 stays 0";

    for (int i = 0; i < 3; ++i) store(chatStoreIncoming("a" + std::to_string(i), "x"));
    store(chatStoreIncoming("b0", "x", {}, "other@chat.test/a"));
    store(chatStoreIncoming("b1", "x", {}, "other@chat.test/a"));
    EXPECT_EQ(manager->totalUnreadCount(), 5u);

    EXPECT_FALSE(manager->getConversation(WrenletAccount::accountWithString("stranger@chat.test")));
    ASSERT_TRUE(manager->getConversation(WrenletAccount::accountWithString("peer@chat.test")));
    EXPECT_EQ(manager->getConversation(WrenletAccount::accountWithString("peer@chat.test"))->unreadCount(), 3u);

    manager->markMessagesRead(WrenletAccount::accountWithString("peer@chat.test"));
    settle();
    EXPECT_EQ(manager->totalUnreadCount(), 2u);
    EXPECT_EQ(manager->getConversation(WrenletAccount::accountWithString("peer@chat.test"))->unreadCount(), 0u);
    manager->deleteConversation(WrenletAccount::accountWithString("other@chat.test"));
    settle();
    EXPECT_EQ(manager->totalUnreadCount(), 0u);

    store(chatStoreIncoming("c0", "x"));
    totals->totals.clear();
    // Another account with the same total: nothing; logout: one event with 0.
    manager->createUnreadCountMonitor(WrenletAccount::accountWithString("other@chat.test"));
    runUntilIdle();
    EXPECT_EQ(totals->totals, (std::vector<std::uint64_t>{0}));
    manager->createUnreadCountMonitor(client->account);
    manager->createUnreadCountMonitor(nullptr);
    runUntilIdle();
    EXPECT_EQ(totals->totals, (std::vector<std::uint64_t>{0, 1, 0}));
}

class ChatLiveListThreads : public ChatLiveListTest {};

// The store queue saves while the main thread creates lists and grows them:
// nothing waits for the other side, and once everything is delivered the list
// matches the store row for row.
TEST_F(ChatLiveListThreads, ListsFollowAStoreThatKeepsWriting) {
    fill(40);
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        for (int i = 0; i < 200 && !stop; ++i) {
            storage->storeStanza(stanza(chatStoreIncoming("w" + std::to_string(i), "x")), false, false, me);
            if (i % 7 == 0) storage->removeMessage("m" + std::to_string(i / 7), me, false);
        }
    });
    std::vector<std::shared_ptr<WrenletMessageViewer>> viewers;
    for (int i = 0; i < 10; ++i) {
        viewers.push_back(viewer(5));
        viewers.back()->expandCapacity(3);
        runUntilIdle();
    }
    writer.join();
    settle();
    runUntilIdle();
    const auto all = viewer(0);
    const auto records = storage->mainThreadContext()->messages("me@chat.test", "peer@chat.test", true);
    ASSERT_EQ(all->count(), records.size());
    for (const auto& v : viewers) {
        ASSERT_GT(v->count(), 0u);
        // Each list is a tail of the whole conversation, in order.
        const auto offset = all->count() - v->count();
        for (std::uint64_t i = 0; i < v->count(); ++i) {
            ASSERT_TRUE(v->objectAtIndex(i));
            EXPECT_EQ(v->objectAtIndex(i)->messageID(), all->objectAtIndex(offset + i)->messageID());
        }
    }
}
