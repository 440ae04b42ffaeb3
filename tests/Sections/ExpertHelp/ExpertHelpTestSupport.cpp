#include "ExpertHelpTestSupport.h"

#include <functional>

#include <nlohmann/json.hpp>

#include "FakeApplicationServer.h"
#include "FakeFileUploadService.h"
#include "General/Base/Database/ZUNUploadsDatabase.h"
#include "General/Base/Upload/ZUNImageUploader.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "ImageUploadTestSupport.h"
#include "RunLoopPump.h"
#include "Sections/Shared/ExpertHelp/Upload/ZUNExpertHelpQuestionUploader.h"
#include "Sections/Shared/ExpertHelp/Upload/ZUNExpertHelpQuestionUploaderDatabase.h"
#include "Support/Database/DatabaseQueue.h"
#include "Support/Database/DatabaseResultSet.h"

std::shared_ptr<UIImage> expertTestPhoto(std::size_t w, std::size_t h) {
    return uploadTestPhoto(w, h, 90);
}

std::vector<ExpertStoredRow> expertStoredRows() {
    std::vector<ExpertStoredRow> rows;
    auto queue = ZUNUploadsDatabase::openQueue();
    if (!queue) return rows;
    queue->inDatabase([&](Database& db) {
        auto result = db.executeQuery(std::string("SELECT ROWID AS row_id, * FROM ") +
                                      ZUNExpertHelpQuestionUploaderDatabase::kTableName + " ORDER BY ROWID");
        if (!result) return;
        const bool hasImages = result->columnIndexForName("images") >= 0;
        while (result->next()) {
            ExpertStoredRow row;
            row.rowId = result->int64ForColumn("row_id");
            row.userId = result->stringForColumn("userId");
            row.helpId = result->stringForColumn("helpId");
            row.content = result->stringForColumn("content");
            row.draft = result->int64ForColumn("draft");
            if (hasImages) row.images = result->stringForColumn("images");
            rows.push_back(row);
        }
        result->close();
    });
    queue->close();
    return rows;
}

std::vector<std::string> expertStoredColumns() {
    std::vector<std::string> columns;
    auto queue = ZUNUploadsDatabase::openQueue();
    if (!queue) return columns;
    queue->inDatabase([&](Database& db) {
        auto result = db.executeQuery(std::string("PRAGMA table_info(") +
                                      ZUNExpertHelpQuestionUploaderDatabase::kTableName + ")");
        if (!result) return;
        while (result->next()) columns.push_back(result->stringForColumn("name").value_or(""));
        result->close();
    });
    queue->close();
    return columns;
}

std::size_t expertLocalPictureCount() {
    return localFileCount();
}

void expertLogIn(const std::string& userId) {
    auto user = std::make_shared<ZUNUserInfoModel>();
    user->userId = userId;
    ZUNUserInfoManager::manager()->notifyUserInfoDidChangeWithUserInfo(user);
    runUntilIdle();
}

bool expertWaitForStoreQueue(double timeoutSeconds) {
    return drainQueue(ZUNExpertHelpQuestionUploader::storeQueue(), timeoutSeconds);
}

bool expertRunInBackground(const std::function<void()>& work, double timeoutSeconds) {
    return runOffMain(work, timeoutSeconds);
}

void expertUseFileService(FakeApplicationServer& server, FakeFileUploadService& files,
                          const std::filesystem::path& folder) {
    useFileService(files, folder, "tok-e");
    server.answer("GET", "/filepicker/gen-token/type/image", Json{{"status", "ok"}, {"token", "tok-e"}});
}
