// Syncing 10,000 missed messages into the chat store (as a version answer
// delivers them: incoming, forwarded, each with a version and a delay stamp,
// over 20 conversations), against raw SQLite inserts of the same rows into
// the same tables in one transaction (each insert prepared afresh, and
// prepared once). Goal: within 1.5x of the raw inserts.
// Counters: "cpu_ms" is this process's CPU time (user and system, every
// thread: the caller and the store's queues) per run, over the timed part
// only; the time columns are the wall time the goal's ratio is taken from.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "BenchProcessCPU.h"
#include "BenchSandbox.h"
#include "BenchSmoke.h"
#include "Support/Database/Database.h"
#include "Support/Database/DatabaseResultSet.h"
#include "Wrenlet/Storage/XMPPMessageVersioningSchema.h"
#include "Wrenlet/Storage/XMPPMessageVersioningStorage.h"

namespace {

const int kBenchMessages = benchSize(10000, 300);

std::string benchChatStanza(int i) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "2026-01-01T%02d:%02d:%02dZ", i / 3600 % 24, i / 60 % 60, i % 60);
    return "<message xmlns='jabber:client' from='peer" + std::to_string(i % 20) +
           "@chat.example/desk' to='me@chat.example/phone' type='chat' id='msg-" + std::to_string(i) +
           "'><body>message number " + std::to_string(i) +
           " with a little text</body><delay xmlns='urn:xmpp:delay' stamp='" + stamp +
           "'/><version xmlns='urn:qwds:msgver'>" + std::to_string(1000 + i) + "</version></message>";
}

std::vector<XMPPElement::Ptr> benchChatStanzas() {
    std::vector<XMPPElement::Ptr> stanzas;
    for (int i = 0; i < kBenchMessages; ++i) {
        stanzas.push_back(XMPPMessageVersioningStanzaFromStoredString(benchChatStanza(i)));
    }
    return stanzas;
}

std::string benchChatFreshPath(const char* name) {
    const auto path = benchSandbox().root / name;
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path.string() + suffix, ec);
    return path.string();
}

// The rows of the message table in the database at `name` (-1 when it cannot be read).
int benchChatStoredMessages(const char* name) {
    auto db = Database::databaseWithPath((benchSandbox().root / name).string());
    if (!db->open()) return -1;
    int count = -1;
    if (auto rows = db->executeQuery("SELECT COUNT(*) FROM message"); rows && rows->next())
        count = rows->intForColumn(0);
    db->close();
    return count;
}

void BM_ChatStoreSync10000(benchmark::State& state) {
    const auto stanzas = benchChatStanzas();
    const XMPPJID me = *XMPPJID::jidWithString("me@chat.example/phone");
    double cpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto storage = XMPPMessageVersioningSQLiteStorage::storageWithPath(benchChatFreshPath("sync.sqlite"));
        // The store keeps what it is given; each run stores fresh copies.
        std::vector<XMPPElement::Ptr> copies;
        for (const auto& stanza : stanzas) copies.push_back(stanza->copy());
        state.ResumeTiming();
        const double start = benchProcessCPUSeconds();
        for (auto& stanza : copies) storage->storeStanza(std::move(stanza), false, true, me);
        storage->flush();
        cpu += benchProcessCPUSeconds() - start;
        state.PauseTiming();
        storage.reset();
        state.ResumeTiming();
    }
    benchReportProcessCPU(state, cpu);
    state.SetItemsProcessed(state.iterations() * kBenchMessages);
    // The last run's file, closed: every message is a row.
    if (benchChatStoredMessages("sync.sqlite") != kBenchMessages)
        state.SkipWithError("the store does not hold every message");
}
BENCHMARK(BM_ChatStoreSync10000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RawSQLiteInsertOfTheSameRows(benchmark::State& state) {
    const auto stanzas = benchChatStanzas();
    std::vector<std::string> texts;
    for (const auto& stanza : stanzas) texts.push_back(stanza->XMLString());
    double cpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto db = Database::databaseWithPath(benchChatFreshPath("raw.sqlite"));
        db->open();
        // Argument 1: the insert is prepared once and reused, as a hand-written
        // loop over SQLite would do (the store keeps its statements too).
        db->setShouldCacheStatements(state.range(0) != 0);
        XMPPMessageVersioningCreateSchema(*db);
        state.ResumeTiming();
        const double start = benchProcessCPUSeconds();
        db->beginTransaction();
        for (int i = 0; i < kBenchMessages; ++i) {
            db->executeUpdate(
                "INSERT INTO message (element_id, outgoing, forwarded, user_jid, body, type, conversation_type, "
                "timestamp, chat_jid, stanza, status, version, seq, conversation_id, unread_conversation_id) "
                "VALUES (?, 0, 1, ?, ?, 1, 1, ?, ?, ?, 1, ?, ?, ?, ?)",
                {"msg-" + std::to_string(i), "me@chat.example", "message number " + std::to_string(i), 1767225600.0 + i,
                 "peer" + std::to_string(i % 20) + "@chat.example", texts[i], 1000 + i, i + 1, i % 20 + 1, i % 20 + 1});
        }
        db->commit();
        cpu += benchProcessCPUSeconds() - start;
        state.PauseTiming();
        db->close();
        state.ResumeTiming();
    }
    benchReportProcessCPU(state, cpu);
    state.SetItemsProcessed(state.iterations() * kBenchMessages);
    if (benchChatStoredMessages("raw.sqlite") != kBenchMessages)
        state.SkipWithError("the table does not hold every row");
}
BENCHMARK(BM_RawSQLiteInsertOfTheSameRows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
