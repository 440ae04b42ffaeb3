#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/Json.h"

class DatabaseQueue;
class ZUNDisplayWallUploadModel;

// The wall photos the user sent and the server has not accepted yet: the
// table "ZUNDisplayWallUploads" of the shared uploads file (ZUNUploadsDatabase),
// without key or index. A row is written when its photo is sent, never
// changed, and leaves through a confirmed send or the user's drop of the
// failed photo. Rows of other users stay and are never read for this one.
//
// The store opens once per process (the table made, old tables widened by
// "wallName" and "wallEndTime"); a failed opening is final: every save and
// remove answers false and every read is empty from then on.
//
// It also keeps the mine tab's upload badge in step with the rows:
// listenForSendResults() installs the handling of the send announcements
// (a confirmed send removes its row, a failed one raises the badge while the
// user has a stored photo), and a dropped failed photo clears the badge once
// the user has none left. The badge goes through the shell's setUploadBadge.
//
// Threads: statements run synchronously on the store's serial database
// queue; the calling thread waits. The reads and writes may be called from
// any thread; the badge and announcement operations on the main thread only.
class ZUNDisplayWallUploadsDatabaseManager {
public:
    static constexpr const char* kTableName = "ZUNDisplayWallUploads";

    ZUNDisplayWallUploadsDatabaseManager() = delete;

    // The store's queue; none when opening it failed.
    static std::shared_ptr<DatabaseQueue> database();
    // True when both widened columns exist afterwards; false for no queue.
    static bool checkAndAddColumn(const std::shared_ptr<DatabaseQueue>& queue);

    [[nodiscard]] static bool saveDisplayWallUpload(const ZUNDisplayWallUploadModel& upload);
    // Deletes every row with the model's sendId, userId and wallId; true when
    // the statement ran, also when no row matched.
    [[nodiscard]] static bool removeDisplayWallUpload(const ZUNDisplayWallUploadModel& upload);
    // The user's rows of one wall / of every wall, newest first. Empty for a
    // none or empty user id, without touching the file.
    static std::vector<std::shared_ptr<ZUNDisplayWallUploadModel>> displayWallUploadsFromDatabase(
        const std::string& wallId, const std::optional<std::string>& userId);
    static std::vector<std::shared_ptr<ZUNDisplayWallUploadModel>> displayWallUploadsFromDatabase(
        const std::optional<std::string>& userId);

    // Badge and announcements (main thread).
    // The logged-in user's id, none when nobody is logged in.
    static std::optional<std::string> currentUserId();
    // Registers with the upload manager the handler of
    // "send_photo_success_notification" (remove the row of the announced
    // "identifier" and "wall_id" for the current user; clear the badge when
    // none is left) and observes "send_photo_failed_notification" (raise the
    // badge when the current user has a stored photo). Once per process; the
    // upload manager keeps only the first handler for a name.
    static void listenForSendResults();
    // The two handlers, also for callers that receive the announcements.
    static void handleSendSuccess(const Json& userInfo);
    static void handleSendFailure(const Json& userInfo);
    // The user gave up a failed photo: its row goes, and the badge clears
    // when the current user has no stored photo left. True when the delete ran.
    [[nodiscard]] static bool dropFailedUpload(const std::string& sendId, const std::string& wallId);
    // Sets the badge from the store: 1 while the current user has a stored
    // photo, 0 otherwise.
    static void updateUploadBadge();
};
