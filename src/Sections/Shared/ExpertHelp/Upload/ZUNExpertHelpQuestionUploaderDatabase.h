#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class DatabaseQueue;
class ZUNExpertHelpQuestionUploader;
struct ZUNExpertHelpDraftLoader;

// The expert questions that must outlive the process, in the table
// "ZUNExpertHelpQuestionUploaderTableName" of the shared uploads file
// (ZUNUploadsDatabase): questions whose upload failed (draft 0, any number
// per user and area; the row id is the uploader's identifier) and the
// composer's draft (draft 1, at most one per user and area). Columns: userId,
// helpId, content, draft, images (the pictures in ZUNImageUploader's stored
// string form; added to tables made before it existed).
//
// Every statement of a call runs in one turn of the store's own database
// queue, opened once per process through ZUNUploadsDatabase::openQueue (the
// file's shared busy time-out). When the table cannot be set up the store is
// unavailable for the process: reads answer none, writes false.
//
// One stored question, one uploader: while an uploader of a row is alive,
// uploadersWithUserId answers that same object for the row (so a list that
// reloads never sends a stored question twice at once); a deleted row, or a
// cancelled uploader, frees its row id.
//
// Threads: any. The calls block the calling thread on the database queue and
// on picture files: reading local copies finishes on a global queue, so reads
// may run on the main thread; writing local copies completes through the main
// thread, so a write with pictures still to copy (saveUploaders, saveDraft)
// must come from a background queue.
class ZUNExpertHelpQuestionUploaderDatabase {
public:
    static constexpr const char* kTableName = "ZUNExpertHelpQuestionUploaderTableName";

    ZUNExpertHelpQuestionUploaderDatabase() = delete;

    // The store's queue; none when the file or the table cannot be set up.
    static std::shared_ptr<DatabaseQueue> database();

    // The failed questions of a user in an area, in row order, with their
    // pictures' local copies loaded. None when the store is unavailable.
    static std::optional<std::vector<std::shared_ptr<ZUNExpertHelpQuestionUploader>>> uploadersWithUserId(
        const std::string& userId, const std::string& helpId);
    // Stores each valid uploader (writing local copies of its pictures first):
    // a new row for identifier -1 (the uploader gets the row id), else an
    // update of its row. False when any was invalid or any statement failed;
    // the valid ones are stored all the same. Cancelled uploaders are skipped.
    [[nodiscard]] static bool saveUploaders(
        const std::vector<std::shared_ptr<ZUNExpertHelpQuestionUploader>>& uploaders);
    // A user id, a text and a help id, none of them empty.
    static bool validateUploader(const ZUNExpertHelpQuestionUploader& uploader);
    // Deletes every uploader's local picture copies, and the rows of the
    // valid stored ones.
    [[nodiscard]] static bool removeUploaders(
        const std::vector<std::shared_ptr<ZUNExpertHelpQuestionUploader>>& uploaders);

    // Makes the draft the one draft of its user and area; the local copies of
    // pictures the stored draft had and this one dropped are deleted.
    [[nodiscard]] static bool saveDraft(const ZUNExpertHelpDraftLoader& draft);
    // Deletes the stored draft of the draft's user and area and its local
    // picture copies; true (nothing done) for none or when there is no draft.
    [[nodiscard]] static bool removeDraft(const ZUNExpertHelpDraftLoader* draft);
    // The stored draft of a user and an area with its pictures loaded; none
    // without one or when the store is unavailable.
    static std::optional<ZUNExpertHelpDraftLoader> draftWithUserId(const std::string& userId,
                                                                   const std::string& helpId);
};
