#include "Sections/Shared/Comments/ViewController/ZUNCommentComposeManager.h"

#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Router/ZUNAppEventLog.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Sections/Shared/Comments/Model/ZUNCommentConfigModel.h"
#include "Sections/Shared/Comments/Model/ZUNCommentModel.h"
#include "Sections/Shared/Comments/Upload/ZUNCommentDraftLoader.h"
#include "Sections/Shared/Comments/Upload/ZUNCommentModelUploader.h"
#include "Sections/Shared/Comments/ViewController/ZUNCommentComposeStore.h"

namespace {

// What the store calls work on: a copy of the comment fields with the row id,
// so the composer may edit its uploader while a store call reads the copy.
std::shared_ptr<ZUNCommentModelUploader> storeCopy(const ZUNCommentModelUploader& uploader) {
    auto copy = std::make_shared<ZUNCommentModelUploader>();
    copy->userId = uploader.userId;
    copy->targetId = uploader.targetId;
    copy->type = uploader.type;
    copy->content = uploader.content;
    copy->images = uploader.images;
    copy->parent = uploader.parent;
    copy->tag = uploader.tag;
    copy->setIdendifier(uploader.idendifier());
    return copy;
}

// The send time belongs to the logged-in user: any change of user forgets it.
// Registered once, with a target that lives for the process.
void forgetSendTimeAtEveryLoginChange() {
    static std::shared_ptr<NSObject>* target = nullptr;
    if (target) return;
    target = new std::shared_ptr<NSObject>(std::make_shared<NSObject>());
    ZUNLoginManager::manager()->addLoginUserDidChangeForTarget(*target, [](const auto&, const auto&) {
        NSUserDefaults::standardUserDefaults()->removeObjectForKey(ZUNCommentComposeManager::kSendTimeKey);
    });
}

// Takes the draft of a key out of the store, on the drafts queue.
void removeStoredDraft(const std::shared_ptr<ZUNCommentComposeStore>& store,
                       const std::shared_ptr<ZUNCommentDraftLoader>& draft) {
    dispatch_async(ZUNCommentComposeManager::draftQueue(), [store, draft] {
        ZUNAppEventLog::storeWrite(store->removeDraft(draft), "comment drafts", "draft not removed");
    });
}

}  // namespace

ZUNCommentComposeManager::ZUNCommentComposeManager() : store(ZUNCommentComposeStore::uploadsDatabase()) {
    ZUN_ASSERT_MAIN_THREAD();
    forgetSendTimeAtEveryLoginChange();
}

std::shared_ptr<DispatchQueue> ZUNCommentComposeManager::draftQueue() {
    // Lives for the process: store calls may still run at its end.
    static auto* queue =
        new dispatch_queue_t(dispatch_queue_create("ZUNInputCommentViewController drafts", DISPATCH_QUEUE_SERIAL));
    return *queue;
}

std::string ZUNCommentComposeManager::currentUserId() {
    const auto info = ZUNUserInfoManager::manager()->userInfo();
    return info && info->userId ? *info->userId : std::string();
}

std::string ZUNCommentComposeManager::defaultPlaceholder() const {
    return type == "expert-help-question" ? "我来回答" : "发表评论";
}

std::string ZUNCommentComposeManager::placeholder() const {
    if (!replyTarget) return defaultPlaceholder();
    const auto& user = replyTarget->user;
    return "回复" + (user && user->nickname ? *user->nickname : std::string()) + "：";
}

void ZUNCommentComposeManager::clearTargets() {
    ZUN_ASSERT_MAIN_THREAD();
    replyTarget.reset();
    replyReference.reset();
    uploader.reset();
    ++*sequence_;
}

std::optional<std::string> ZUNCommentComposeManager::sendIntervalRefusal() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto config = ZUNCommentConfigModel::currentModel();
    const double interval = config ? config->interval : 0;
    const double last = NSUserDefaults::standardUserDefaults()->doubleForKey(kSendTimeKey);
    if (last != 0 && interval > NSDate::date().timeIntervalSince1970() - last) return config->intervalHint;
    return std::nullopt;
}

void ZUNCommentComposeManager::recordSendTime() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto defaults = NSUserDefaults::standardUserDefaults();
    (void)defaults->setDouble(NSDate::date().timeIntervalSince1970(), kSendTimeKey);
    (void)defaults->synchronize();
}

std::shared_ptr<ZUNCommentModelUploader> ZUNCommentComposeManager::makeUploader(
    const std::string& content, std::vector<std::shared_ptr<ZUNImageUploader>> images) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!uploader) uploader = std::make_shared<ZUNCommentModelUploader>();
    uploader->targetId = objId;
    uploader->type = type;
    uploader->content = content;
    uploader->parent = replyTarget;
    uploader->userId = currentUserId();
    uploader->tag = tag;
    uploader->images = std::move(images);
    return uploader;
}

std::shared_ptr<ZUNCommentDraftLoader> ZUNCommentComposeManager::makeDraft(
    const std::string& content, std::vector<std::shared_ptr<ZUNImageUploader>> images) const {
    auto draft = std::make_shared<ZUNCommentDraftLoader>();
    draft->userId = currentUserId();
    draft->targetId = objId;
    draft->type = type;
    draft->parent = replyTarget ? replyTarget->identifier : std::nullopt;
    draft->content = content;
    draft->images = std::move(images);
    return draft;
}

void ZUNCommentComposeManager::saveDraft(const std::string& content,
                                         const std::vector<std::shared_ptr<ZUNImageUploader>>& images,
                                         bool hasContent) {
    // Also from the composer's destructor: nothing here may reach for this
    // object later.
    if (objId.empty() || type.empty()) return;
    const auto draft = makeDraft(content, images);
    const bool pending = nilReplyTargetDraftPending;
    if (uploader) {
        if (hasContent) {
            // The failed reply keeps what was edited, pictures too.
            uploader->content = draft->content;
            uploader->images = draft->images;
            dispatch_async(draftQueue(), [store = store, copy = storeCopy(*uploader)] {
                ZUNAppEventLog::storeWrite(store->saveFailedReply(copy), "comment uploads",
                                           "edited failed reply not saved");
            });
        } else if (!pending) {
            dispatch_async(draftQueue(), [store = store, copy = storeCopy(*uploader)] {
                ZUNAppEventLog::storeWrite(store->removeFailedReply(copy), "comment uploads",
                                           "emptied failed reply not removed");
            });
        }
        return;
    }
    if (hasContent) {
        dispatch_async(draftQueue(), [store = store, draft] {
            ZUNAppEventLog::storeWrite(store->saveDraft(draft), "comment drafts", "draft not saved");
        });
    } else if (!pending) {
        removeStoredDraft(store, draft);
    }
}

void ZUNCommentComposeManager::removeDraft() const {
    removeStoredDraft(store, makeDraft(std::string(), {}));
}

void ZUNCommentComposeManager::loadDraft(DraftApply apply) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto key = makeDraft(std::string(), {});
    const auto target = replyTarget;
    const bool checkFailure = checkLastReplyFailure;
    const auto sequence = sequence_;
    const auto kept = store;
    const std::uint64_t started = sequence->load();
    std::weak_ptr<ZUNCommentComposeManager> weakSelf = self<ZUNCommentComposeManager>();
    dispatch_async(draftQueue(), [=] {
        if (sequence->load() != started) return;
        const std::string userId = key->userId.value_or("");
        const std::string targetId = key->targetId.value_or("");
        const std::string keyType = key->type.value_or("");
        std::shared_ptr<ZUNCommentDraftLoader> draft = kept->draft(userId, targetId, keyType, key->parent);
        std::shared_ptr<ZUNCommentModelUploader> failed;
        if (!draft && target && checkFailure) {
            const auto stored = kept->failedReplies(userId, targetId, keyType, target->identifier);
            if (!stored.empty()) {
                failed = stored.back();
                draft = failed->asCommentDraft();
            }
        }
        dispatch_async(dispatch_get_main_queue(), [=] {
            if (!weakSelf.lock() || sequence->load() != started || !draft) return;
            if (apply) apply(draft, failed);
            // Taken out of the store; the next save puts it back.
            removeStoredDraft(kept, draft);
        });
    });
}
