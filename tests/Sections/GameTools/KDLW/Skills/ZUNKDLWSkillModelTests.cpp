#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "FakeApplicationServer.h"
#include "General/Additions/UIColor+QelEnhanced.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "KDLWSkillDocument.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/NSThread.h"
#include "Sections/GameTools/KDLW/Heroes/Model/ZUNKDLWKeyValueIdentifier.h"
#include "Sections/GameTools/KDLW/Skills/ZUNKDLWSkillModel.h"

namespace {

using Skills = std::shared_ptr<const ZUNKDLWSkillModel::SkillArray>;

std::shared_ptr<ZUNKDLWSkillModel> skillNamed(const Skills& skills, const std::string& name) {
    for (const auto& skill : *skills) {
        if (skill->name == name) return skill;
    }
    return nullptr;
}

bool sameColor(const std::shared_ptr<UIColor>& a, const std::shared_ptr<UIColor>& b) {
    if (!a || !b) return a == b;
    CGFloat ar, ag, ab, aa, br, bg, bb, ba;
    if (!a->getRed(&ar, &ag, &ab, &aa) || !b->getRed(&br, &bg, &bb, &ba)) return false;
    return std::abs(ar - br) < 1e-6 && std::abs(ag - bg) < 1e-6 && std::abs(ab - bb) < 1e-6 && std::abs(aa - ba) < 1e-6;
}

// What a completion received, and on which thread.
struct Delivery {
    Skills skills;
    bool onMain = false;
    bool called = false;
};

ZUNKDLWSkillModel::FetchCompletion recordInto(Delivery& delivery) {
    return [&delivery](Skills skills) {
        delivery.called = true;
        delivery.onMain = NSThread::isMainThread();
        delivery.skills = std::move(skills);
    };
}

class KDLWSkillData : public ApplicationServerTest {
protected:
    std::size_t asked() const {
        std::size_t count = 0;
        for (const auto& request : server.requests()) {
            EXPECT_EQ(request.method + " " + request.path, std::string("GET ") + kKDLWSkillsPath);
            EXPECT_FALSE(request.query.has_value());
            count += request.path == kKDLWSkillsPath ? 1 : 0;
        }
        return count;
    }
};

TEST_F(KDLWSkillData, ReadsSkillsFactsAndColoursFromTheDocument) {
    ZUNKDLWSkillModel::loadDataFromJsonObject(kdlwSkillDocument());
    auto skills = ZUNKDLWSkillModel::cachedSkills();
    ASSERT_TRUE(skills);
    ASSERT_EQ(skills->size(), 4u);

    struct Case {
        const char* name;
        std::optional<std::string> tag, cost, target, type, classString;
        std::shared_ptr<UIColor> color;
    } cases[] = {
        {"烈焰斩", "伤害", "3", "单体", "物理", "主动", colorWithHexString("0xFF8000")},
        // No "消耗"; the first of two "类别" counts.
        {"坚守", "防御", std::nullopt, "自身", std::nullopt, "被动", colorWithHexString("0x8000FF")},
        // Elements that are not pairs of texts answer no label; "green" has no colour entry.
        {"疾风", "辅助", "2", std::nullopt, std::nullopt, "主动", nullptr},
        {"寒冰", std::nullopt, std::nullopt, std::nullopt, std::nullopt, "被动", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto skill = skillNamed(skills, c.name);
        ASSERT_TRUE(skill);
        EXPECT_EQ(skill->tag(), c.tag);
        EXPECT_EQ(skill->cost(), c.cost);
        EXPECT_EQ(skill->target(), c.target);
        EXPECT_EQ(skill->type(), c.type);
        EXPECT_EQ(skill->classString, c.classString);
        EXPECT_TRUE(sameColor(skill->colorData, c.color));
    }
    EXPECT_EQ(skillNamed(skills, "疾风")->desc.size(), 3u);
    EXPECT_EQ(skillNamed(skills, "烈焰斩")->icon, "http://127.0.0.1:9/skills/烈焰斩.png");
}

TEST_F(KDLWSkillData, ClassifiersAreCompletedAndHandedOutAsCopies) {
    ZUNKDLWSkillModel::loadDataFromJsonObject(kdlwSkillDocument());
    auto first = ZUNKDLWSkillModel::classifiers();
    ASSERT_TRUE(first);
    ASSERT_EQ(first->size(), 2u);
    const auto redTint = ZUNStyleSheet::currentStyleSheet()->colorOfRedTint();

    const auto& color = (*first)[0];
    EXPECT_EQ(color->key, "color");
    EXPECT_EQ(color->value, ".*");
    ASSERT_EQ(color->displayColors.size(), 4u);
    EXPECT_TRUE(sameColor(color->displayColors[0], redTint));  // ".*" has no entry
    EXPECT_TRUE(sameColor(color->displayColors[1], colorWithHexString("0xFF8000")));
    EXPECT_TRUE(sameColor(color->displayColors[2], colorWithHexString("0x8000FF")));
    EXPECT_TRUE(sameColor(color->displayColors[3], redTint));  // "green" has no entry
    const auto& cls = (*first)[1];
    EXPECT_EQ(cls->value, ".*");
    ASSERT_EQ(cls->displayColors.size(), 3u);
    for (const auto& each : cls->displayColors) EXPECT_TRUE(sameColor(each, redTint));

    // A page's copy changes alone.
    cls->setCurrentIndexOfSection(2);
    auto second = ZUNKDLWSkillModel::classifiers();
    ASSERT_TRUE(second);
    EXPECT_NE((*second)[1], cls);
    EXPECT_EQ((*second)[1]->value, ".*");
    EXPECT_EQ(cls->value, "被动");

    // The class dimension filters skills by their "class".
    auto passive = cls->selectFrom(*ZUNKDLWSkillModel::cachedSkills());
    ASSERT_EQ(passive.size(), 2u);
    EXPECT_EQ(passive[0]->name, "坚守");
    EXPECT_EQ(passive[1]->name, "寒冰");
    color->setCurrentIndexOfSection(1);
    auto orange = color->selectFrom(*ZUNKDLWSkillModel::cachedSkills());
    ASSERT_EQ(orange.size(), 1u);
    EXPECT_EQ(orange[0]->name, "烈焰斩");
}

TEST_F(KDLWSkillData, PartsThatCannotBeReadLeaveTheirCacheEmpty) {
    EXPECT_FALSE(ZUNKDLWSkillModel::classifiers());
    EXPECT_FALSE(ZUNKDLWSkillModel::cachedSkills());
    Json document = kdlwSkillDocument();
    document.erase("classes");
    document["skills"] = "not a list";
    ZUNKDLWSkillModel::loadDataFromJsonObject(document);
    EXPECT_FALSE(ZUNKDLWSkillModel::classifiers());
    EXPECT_FALSE(ZUNKDLWSkillModel::cachedSkills());
    ZUNKDLWSkillModel::loadDataFromJsonObject(Json("not a document"));
    EXPECT_FALSE(ZUNKDLWSkillModel::cachedSkills());
}

TEST_F(KDLWSkillData, FetchesStartedTogetherShareOneRequest) {
    server.answer("GET", kKDLWSkillsPath, kdlwSkillDocument());
    server.holdRoute("GET", kKDLWSkillsPath);  // the first fetch is under way when the second comes
    std::vector<std::string> events;
    Delivery first, second;
    ZUNKDLWSkillModel::fetchSkillsWithCompletionBlock(
        [&](Skills skills) {
            events.push_back("first");
            recordInto(first)(std::move(skills));
        },
        [&] { events.push_back(NSThread::isMainThread() ? "start" : "start off main"); },
        [&] { events.push_back(NSThread::isMainThread() ? "end" : "end off main"); });
    ZUNKDLWSkillModel::fetchSkillsWithCompletionBlock(
        [&](Skills skills) {
            events.push_back("second");
            recordInto(second)(std::move(skills));
        },
        [&] { events.push_back("second start"); }, [&] { events.push_back("second end"); });
    server.releaseRoute("GET", kKDLWSkillsPath);
    ASSERT_TRUE(runUntil([&] { return first.called && second.called; }, 10));
    EXPECT_EQ(asked(), 1u);
    ASSERT_TRUE(first.skills);
    EXPECT_EQ(first.skills, second.skills);
    EXPECT_TRUE(first.onMain && second.onMain);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "end", "first", "second"}));

    // From memory from now on: no request and no loading blocks.
    Delivery later;
    bool loadingRan = false;
    ZUNKDLWSkillModel::fetchSkillsWithCompletionBlock(
        recordInto(later), [&] { loadingRan = true; }, [&] { loadingRan = true; });
    ASSERT_TRUE(runUntil([&] { return later.called; }, 10));
    EXPECT_EQ(later.skills, first.skills);
    EXPECT_FALSE(loadingRan);
    EXPECT_EQ(asked(), 1u);
}

TEST_F(KDLWSkillData, AFailedLoadAnswersNullAndTheNextFetchAsksAgain) {
    server.answer("GET", kKDLWSkillsPath, kdlwSkillDocument());
    server.setFailure("GET", kKDLWSkillsPath, FakeApplicationServer::Failure::ServerErrorHTML);
    Delivery failed;
    ZUNKDLWSkillModel::fetchSkillsWithCompletionBlock(recordInto(failed));
    ASSERT_TRUE(runUntil([&] { return failed.called; }, 10));
    EXPECT_FALSE(failed.skills);
    EXPECT_TRUE(failed.onMain);
    EXPECT_FALSE(ZUNKDLWSkillModel::cachedSkills());

    server.setFailure("GET", kKDLWSkillsPath, FakeApplicationServer::Failure::None);
    Delivery retried;
    ZUNKDLWSkillModel::fetchSkillsWithCompletionBlock(recordInto(retried));
    ASSERT_TRUE(runUntil([&] { return retried.called; }, 10));
    ASSERT_TRUE(retried.skills);
    EXPECT_EQ(retried.skills->size(), 4u);
    EXPECT_EQ(asked(), 2u);
}

TEST_F(KDLWSkillData, AFetchQueuedBehindAFailedLoadLoadsItself) {
    server.answer("GET", kKDLWSkillsPath, kdlwSkillDocument());
    server.setFailure("GET", kKDLWSkillsPath, FakeApplicationServer::Failure::ServerErrorHTML);
    server.holdRoute("GET", kKDLWSkillsPath);  // the first load fails only after the second fetch queued
    Delivery failed, queued;
    ZUNKDLWSkillModel::fetchSkillsWithCompletionBlock(recordInto(failed));
    ZUNKDLWSkillModel::fetchSkillsWithCompletionBlock(recordInto(queued));
    // The request starts on the main queue: pump it until the server has it.
    ASSERT_TRUE(runUntil([&] { return server.requestCount() >= 1; }, 10));
    server.setFailure("GET", kKDLWSkillsPath, FakeApplicationServer::Failure::None);
    server.releaseRoute("GET", kKDLWSkillsPath);
    ASSERT_TRUE(runUntil([&] { return failed.called && queued.called; }, 10));
    EXPECT_FALSE(failed.skills);
    ASSERT_TRUE(queued.skills);
    EXPECT_EQ(asked(), 2u);
}

// Fetches and classifier reads from many threads at once: one request, every
// completion on the main thread with the same list.
TEST_F(KDLWSkillData, ConcurrentFetchesAndReadsThreads) {
    server.answer("GET", kKDLWSkillsPath, kdlwSkillDocument());
    server.holdRoute("GET", kKDLWSkillsPath);  // every thread asks while the one request is under way
    constexpr int kThreads = 8;
    std::mutex mutex;
    std::vector<Skills> received;
    std::atomic<int> offMain{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&] {
            ZUNKDLWSkillModel::fetchSkillsWithCompletionBlock([&](Skills skills) {
                if (!NSThread::isMainThread()) ++offMain;
                std::lock_guard<std::mutex> lock(mutex);
                received.push_back(std::move(skills));
            });
            for (int k = 0; k < 20; ++k) {
                auto copies = ZUNKDLWSkillModel::classifiers();
                if (copies && !copies->empty()) (*copies)[0]->setCurrentIndexOfSection(1);
                (void)ZUNKDLWSkillModel::cachedSkills();
            }
        });
    }
    for (auto& thread : threads) thread.join();
    server.releaseRoute("GET", kKDLWSkillsPath);
    ASSERT_TRUE(runUntil(
        [&] {
            std::lock_guard<std::mutex> lock(mutex);
            return received.size() == kThreads;
        },
        10));
    EXPECT_EQ(offMain.load(), 0);
    EXPECT_EQ(asked(), 1u);
    for (const auto& skills : received) {
        ASSERT_TRUE(skills);
        EXPECT_EQ(skills, received.front());
    }
    // The readers changed their copies only.
    EXPECT_EQ((*ZUNKDLWSkillModel::classifiers())[0]->value, ".*");
}

}  // namespace
