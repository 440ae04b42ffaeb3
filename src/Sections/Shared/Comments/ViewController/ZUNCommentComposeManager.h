#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/NSObject.h"

class DispatchQueue;
class ZUNCommentComposeStore;
class ZUNCommentDraftLoader;
class ZUNCommentModel;
class ZUNCommentModelUploader;
class ZUNImageUploader;

// What one comment composer writes for: the commented object (id, target type,
// side tag), the reply target, and the failed reply brought back for editing;
// its drafts and failed replies in its store (ZUNCommentComposeStore: the
// uploads database unless set otherwise), keyed by user, target, type and
// reply target; the uploader it sends; and the interval between two comments sent on
// this device. The composer shows and edits; this keeps and stores.
//
// Threads: main thread only (checked in debug builds). The store calls
// (blocking) run in order on draftQueue(); a draft load reads the store there
// and applies its result on the main thread only while sequenceNumber() is
// unchanged, so a load overtaken by clearTargets or a newer load changes
// nothing. Store blocks hold only copies; a load's apply block holds the
// manager weakly.
class ZUNCommentComposeManager : public NSObject {
public:
    // The user defaults key of the time (seconds since 1970) of the last
    // comment sent on this device; removed at every change of the logged-in
    // user (registered once, by the first manager made).
    static constexpr const char* kSendTimeKey = "ZUNInputCommentViewControllerSendTimeKey";
    // The serial queue of every composer's store calls, in the order made.
    static std::shared_ptr<DispatchQueue> draftQueue();
    // The current user's id (empty when nobody is logged in).
    static std::string currentUserId();

    ZUNCommentComposeManager();

    // Where the drafts and failed replies are kept; set before the first
    // store call (each call takes the store set when it is made).
    std::shared_ptr<ZUNCommentComposeStore> store;

    std::string objId, type;
    std::optional<std::string> tag;
    // A reply target without a draft brings back the last stored failed reply
    // to it.
    bool checkLastReplyFailure = false;
    // The comment answered (null: a comment on the object itself) and the list
    // row the reply was started from.
    std::shared_ptr<ZUNCommentModel> replyTarget;
    std::shared_ptr<NSObject> replyReference;
    // A failed reply brought back for editing (null otherwise).
    std::shared_ptr<ZUNCommentModelUploader> uploader;
    // From a send, or from giving up the reply target, until editing next
    // begins: an empty composer then deletes no draft or failed reply.
    bool nilReplyTargetDraftPending = false;

    // The composer's hint: "我来回答" on expert questions, else "发表评论";
    // with a reply target, "回复<its user's nickname>：".
    std::string defaultPlaceholder() const;
    std::string placeholder() const;

    std::uint64_t sequenceNumber() const { return sequence_->load(); }
    // Empties the targets and the brought-back uploader and drops draft loads
    // under way; deletes nothing from the store.
    void clearTargets();

    // The configured hint while the interval since the last comment sent has
    // not passed (a clock set back counts as no time passed); none otherwise.
    static std::optional<std::string> sendIntervalRefusal();
    static void recordSendTime();

    // The uploader to send (the one brought back, or a new one) with the
    // target, the text, the reply target, the user, the tag and the pictures.
    std::shared_ptr<ZUNCommentModelUploader> makeUploader(const std::string& content,
                                                          std::vector<std::shared_ptr<ZUNImageUploader>> images);
    // The draft of the current key with the text and pictures.
    std::shared_ptr<ZUNCommentDraftLoader> makeDraft(const std::string& content,
                                                     std::vector<std::shared_ptr<ZUNImageUploader>> images) const;
    // Saves the content for the current key (into the brought-back uploader
    // when there is one), or, with no content and unless
    // nilReplyTargetDraftPending, deletes that key's draft (or the failed
    // reply). Nothing without an object id and a type. Asynchronous, on
    // draftQueue(); safe from a destructor (nothing reaches for the manager
    // later).
    void saveDraft(const std::string& content, const std::vector<std::shared_ptr<ZUNImageUploader>>& images,
                   bool hasContent);
    // Loads the current key's draft (or, with checkLastReplyFailure and a
    // reply target, the last stored failed reply as a draft) and, while the
    // sequence number stays, hands it to apply on the main thread (with the
    // failed reply it came from, else null); the draft then leaves the store.
    // Deletes the current key's draft (the comment sent takes it along).
    void removeDraft() const;
    using DraftApply = std::function<void(const std::shared_ptr<ZUNCommentDraftLoader>& draft,
                                          const std::shared_ptr<ZUNCommentModelUploader>& failed)>;
    void loadDraft(DraftApply apply);

private:
    // Shared with the draft loads on draftQueue().
    std::shared_ptr<std::atomic<std::uint64_t>> sequence_ = std::make_shared<std::atomic<std::uint64_t>>(0);
};
