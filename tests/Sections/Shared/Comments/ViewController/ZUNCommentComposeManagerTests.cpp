#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "CommentUploadTestSupport.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Sections/Shared/Comments/Upload/ZUNCommentDraftLoader.h"
#include "Sections/Shared/Comments/Upload/ZUNCommentModelUploaderDatabase.h"
#include "Sections/Shared/Comments/ViewController/ZUNCommentComposeManager.h"
#include "Sections/Shared/Comments/ViewController/ZUNCommentComposeStore.h"

namespace {

// A store of one test's own, in memory: it holds what the test and the
// manager put there, whatever other tests in the process stored elsewhere.
class MemoryComposeStore : public ZUNCommentComposeStore {
public:
    using Key = std::tuple<std::string, std::string, std::string, std::optional<std::string>>;
    std::shared_ptr<ZUNCommentDraftLoader> draft(const std::string& userId, const std::string& targetId,
                                                 const std::string& type,
                                                 const std::optional<std::string>& parentId) override {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto found = drafts_.find(Key{userId, targetId, type, parentId});
        return found != drafts_.end() ? found->second : nullptr;
    }
    bool saveDraft(const std::shared_ptr<ZUNCommentDraftLoader>& draft) override {
        std::lock_guard<std::mutex> lock(mutex_);
        drafts_[keyOf(*draft)] = draft;
        return true;
    }
    bool removeDraft(const std::shared_ptr<ZUNCommentDraftLoader>& draft) override {
        std::lock_guard<std::mutex> lock(mutex_);
        drafts_.erase(keyOf(*draft));
        return true;
    }
    std::vector<std::shared_ptr<ZUNCommentModelUploader>> failedReplies(
        const std::string& userId, const std::string& targetId, const std::string& type,
        const std::optional<std::string>& parentId) override {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<std::shared_ptr<ZUNCommentModelUploader>> found;
        for (const auto& uploader : failed_) {
            if (uploader->userId == userId && uploader->targetId == targetId && uploader->type == type && parentId &&
                uploader->parent && uploader->parent->identifier == parentId)
                found.push_back(uploader);
        }
        return found;
    }
    bool saveFailedReply(const std::shared_ptr<ZUNCommentModelUploader>& uploader) override {
        std::lock_guard<std::mutex> lock(mutex_);
        if (std::find(failed_.begin(), failed_.end(), uploader) == failed_.end()) failed_.push_back(uploader);
        return true;
    }
    bool removeFailedReply(const std::shared_ptr<ZUNCommentModelUploader>& uploader) override {
        std::lock_guard<std::mutex> lock(mutex_);
        failed_.erase(std::remove(failed_.begin(), failed_.end(), uploader), failed_.end());
        return true;
    }

private:
    static Key keyOf(const ZUNCommentDraftLoader& draft) {
        return Key{draft.userId.value_or(""), draft.targetId.value_or(""), draft.type.value_or(""), draft.parent};
    }
    std::mutex mutex_;
    std::map<Key, std::shared_ptr<ZUNCommentDraftLoader>> drafts_;
    std::vector<std::shared_ptr<ZUNCommentModelUploader>> failed_;
};

// A manager writing on the article "a1" for the logged-in user "u1", with
// the store and the application server of the upload tests.
class ComposeManager : public CommentUploadTest {
protected:
    void SetUp() override {
        CommentUploadTest::SetUp();
        logIn("u1");
        manager = std::make_shared<ZUNCommentComposeManager>();
        manager->objId = "a1";
        manager->type = "article";
    }
    static void logIn(const std::string& userId) {
        ZUNLoginManager::manager()->setCurrentUser(std::make_shared<ZUNLoginUser>(userId, "d1", "t1"));
        ZUNUserInfoManager::manager()->notifyUserInfoDidChangeWithUserInfo(
            ZUNUserInfoModel::modelFromJSON({{"_id", userId}, {"nickname", "我"}}));
    }
    // Lets every store call run, and what they hand back to the main thread.
    static void drain() {
        for (int round = 0; round < 3; ++round) {
            std::atomic<bool> done{false};
            dispatch_async(ZUNCommentComposeManager::draftQueue(), [&] { done = true; });
            ASSERT_TRUE(runUntil([&] { return done.load(); }, 60)) << "a store call hangs";
            runUntilIdle();
        }
    }
    static std::shared_ptr<ZUNCommentModel> reply(const std::string& id) {
        return ZUNCommentModel::modelFromJSON({{"_id", id}, {"content", "原文"}, {"user", {{"nickname", "小明"}}}});
    }
    static std::shared_ptr<ZUNCommentDraftLoader> storedDraft(const std::optional<std::string>& parent) {
        std::shared_ptr<ZUNCommentDraftLoader> draft;
        offMain([&] {
            draft = ZUNCommentModelUploaderDatabase::commentModelDraftWithUserId("u1", "a1", "article", parent);
        });
        return draft;
    }
    // Loads the current key's draft and answers what was applied.
    struct Applied {
        std::shared_ptr<ZUNCommentDraftLoader> draft;
        std::shared_ptr<ZUNCommentModelUploader> failed;
    };
    std::optional<Applied> load(const std::function<void()>& meanwhile = nullptr) {
        std::optional<Applied> applied;
        manager->loadDraft([&](const auto& draft, const auto& failed) { applied = Applied{draft, failed}; });
        if (meanwhile) meanwhile();
        drain();
        return applied;
    }

    std::shared_ptr<ZUNCommentComposeManager> manager;
};

// Within the configured interval since the last comment sent the hint
// refuses (a clock set back counts as no time passed); a change of user
// forgets the send time.
TEST_F(ComposeManager, TheSendIntervalRefusesWithinItAndALoginChangeForgetsIt) {
    struct Case {
        const char* name;
        std::optional<double> secondsAgo;
        bool refused;
    };
    for (const Case& c : {Case{"first comment", std::nullopt, false}, Case{"10 s after", 10, true},
                          Case{"200 s after", 200, false}, Case{"the clock set back", -60, true}}) {
        SCOPED_TRACE(c.name);
        const auto defaults = NSUserDefaults::standardUserDefaults();
        if (c.secondsAgo) {
            (void)defaults->setDouble(NSDate::date().timeIntervalSince1970() - *c.secondsAgo,
                                      ZUNCommentComposeManager::kSendTimeKey);
        } else {
            defaults->removeObjectForKey(ZUNCommentComposeManager::kSendTimeKey);
        }
        EXPECT_EQ(ZUNCommentComposeManager::sendIntervalRefusal().has_value(), c.refused);
    }
    ZUNCommentComposeManager::recordSendTime();
    ASSERT_TRUE(ZUNCommentComposeManager::sendIntervalRefusal());
    EXPECT_FALSE(ZUNCommentComposeManager::sendIntervalRefusal()->empty());
    ZUNLoginManager::manager()->loginDidFinishWithUser(std::make_shared<ZUNLoginUser>("u9", "d9", "t9"));
    runUntilIdle();
    EXPECT_FALSE(ZUNCommentComposeManager::sendIntervalRefusal());
}

// The uploader and the draft carry the key: target, type, reply target, user
// and tag; the uploader is made once and refilled until the targets clear.
TEST_F(ComposeManager, TheUploaderAndTheDraftCarryTheKey) {
    manager->tag = "article-pk0";
    manager->replyTarget = reply("c1");
    const auto sending = manager->makeUploader("你好", {picture()});
    ASSERT_TRUE(sending);
    EXPECT_EQ(sending->targetId, "a1");
    EXPECT_EQ(sending->type, "article");
    EXPECT_EQ(sending->content, "你好");
    EXPECT_EQ(sending->parent, manager->replyTarget);
    EXPECT_EQ(sending->userId, "u1");
    EXPECT_EQ(sending->tag, std::optional<std::string>("article-pk0"));
    EXPECT_EQ(sending->images.size(), 1u);
    EXPECT_EQ(manager->makeUploader("再说", {}), sending);
    EXPECT_EQ(sending->content, "再说");

    const auto draft = manager->makeDraft("草稿", {picture(), picture()});
    EXPECT_EQ(draft->userId, std::optional<std::string>("u1"));
    EXPECT_EQ(draft->targetId, std::optional<std::string>("a1"));
    EXPECT_EQ(draft->parent, std::optional<std::string>("c1"));
    EXPECT_EQ(draft->content, "草稿");
    EXPECT_EQ(draft->images.size(), 2u);

    const auto before = manager->sequenceNumber();
    manager->clearTargets();
    EXPECT_FALSE(manager->replyTarget);
    EXPECT_FALSE(manager->uploader);
    EXPECT_EQ(manager->sequenceNumber(), before + 1);
}

// The hint follows the type and the reply target.
TEST_F(ComposeManager, ThePlaceholderNamesTheUserAnswered) {
    struct Case {
        const char* type;
        Json reply;  // null: none
        const char* placeholder;
    };
    for (const Case& c : {Case{"article", nullptr, "发表评论"}, Case{"expert-help-question", nullptr, "我来回答"},
                          Case{"article", Json{{"_id", "c1"}, {"user", {{"nickname", "小明"}}}}, "回复小明："},
                          Case{"expert-help-question", Json{{"_id", "c2"}}, "回复："}}) {
        SCOPED_TRACE(c.placeholder);
        manager->type = c.type;
        manager->replyTarget = c.reply.is_null() ? nullptr : ZUNCommentModel::modelFromJSON(c.reply);
        EXPECT_EQ(manager->placeholder(), c.placeholder);
    }
}

// Content is saved for its key and comes back once (leaving the store); an
// empty composer deletes the key's draft unless a send or a given-up reply
// is pending; a load overtaken by clearTargets applies nothing and keeps the
// draft; without a target nothing is stored.
TEST_F(ComposeManager, DraftsAreSavedLoadedOnceAndDeleted) {
    manager->saveDraft("对文章说", {picture()}, true);
    drain();
    ASSERT_TRUE(storedDraft(std::nullopt));
    EXPECT_EQ(storedDraft(std::nullopt)->content, "对文章说");

    EXPECT_FALSE(load([&] { manager->clearTargets(); })) << "overtaken";
    EXPECT_TRUE(storedDraft(std::nullopt));
    const auto applied = load();
    ASSERT_TRUE(applied);
    EXPECT_EQ(applied->draft->content, "对文章说");
    EXPECT_EQ(applied->draft->images.size(), 1u);
    EXPECT_FALSE(applied->failed);
    EXPECT_FALSE(storedDraft(std::nullopt)) << "a loaded draft leaves the store";
    EXPECT_FALSE(load()) << "nothing stored: nothing applied";

    for (const bool pending : {true, false}) {
        SCOPED_TRACE(pending ? "pending" : "not pending");
        manager->saveDraft("又写了", {}, true);
        drain();
        manager->nilReplyTargetDraftPending = pending;
        manager->saveDraft("", {}, false);
        drain();
        EXPECT_EQ(storedDraft(std::nullopt) != nullptr, pending);
    }
    manager->removeDraft();
    drain();

    manager->objId.clear();
    manager->saveDraft("无处可存", {}, true);
    drain();
    manager->objId = "a1";
    EXPECT_FALSE(storedDraft(std::nullopt));
}

// With checkLastReplyFailure, a reply target without a draft brings back the
// last stored failed reply to it, as a draft with the uploader it came from.
// The store is the test's own: the failed reply is all it holds.
TEST_F(ComposeManager, AFailedReplyComesBackOnlyWhenAsked) {
    const auto store = std::make_shared<MemoryComposeStore>();
    manager->store = store;
    manager->replyTarget = reply("c1");
    const auto failed = manager->makeUploader("失败的回复", {});
    ASSERT_TRUE(store->saveFailedReply(failed));
    manager->clearTargets();
    manager->replyTarget = reply("c1");
    EXPECT_FALSE(load()) << "not asked";
    manager->checkLastReplyFailure = true;
    const auto applied = load();
    ASSERT_TRUE(applied);
    ASSERT_TRUE(applied->failed);
    EXPECT_EQ(applied->failed->content, "失败的回复");
    EXPECT_EQ(applied->draft->content, "失败的回复");
}

}  // namespace
