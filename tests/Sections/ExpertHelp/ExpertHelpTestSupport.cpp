#include "ExpertHelpTestSupport.h"

#include <atomic>
#include <functional>

#include <nlohmann/json.hpp>

#include "FakeApplicationServer.h"
#include "FakeFileUploadService.h"
#include "General/Base/Database/ZUNUploadsDatabase.h"
#include "General/Base/FilePicker/QWDSFilePicker.h"
#include "General/Base/Upload/ZUNImageUploader.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/UIKit/UIImage.h"
#include "RunLoopPump.h"
#include "Sections/ExpertHelp/Upload/ZUNExpertHelpQuestionUploader.h"
#include "Sections/ExpertHelp/Upload/ZUNExpertHelpQuestionUploaderDatabase.h"
#include "Support/Database/DatabaseQueue.h"
#include "Support/Database/DatabaseResultSet.h"

std::shared_ptr<UIImage> expertTestPhoto(std::size_t w, std::size_t h) {
    std::vector<std::uint8_t> rgba(w * h * 4);
    for (std::size_t y = 0; y < h; ++y) {
        for (std::size_t x = 0; x < w; ++x) {
            std::uint8_t* p = &rgba[(y * w + x) * 4];
            p[0] = static_cast<std::uint8_t>(x * 255 / w);
            p[1] = static_cast<std::uint8_t>(y * 255 / h);
            p[2] = 90;
            p[3] = 255;
        }
    }
    return UIImage::imageWithRGBAData(w, h, std::move(rgba));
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
    std::error_code ignored;
    std::size_t count = 0;
    for (auto it = std::filesystem::directory_iterator(ZUNImageUploader::localImagesFolder(), ignored);
         it != std::filesystem::directory_iterator(); ++it) {
        ++count;
    }
    return count;
}

void expertLogIn(const std::string& userId) {
    auto user = std::make_shared<ZUNUserInfoModel>();
    user->userId = userId;
    ZUNUserInfoManager::manager()->notifyUserInfoDidChangeWithUserInfo(user);
    runUntilIdle();
}

bool expertWaitForStoreQueue(double timeoutSeconds) {
    auto done = std::make_shared<std::atomic<bool>>(false);
    dispatch_async(ZUNExpertHelpQuestionUploader::storeQueue(), [done] { *done = true; });
    return runUntil([&] { return done->load(); }, timeoutSeconds);
}

bool expertRunInBackground(const std::function<void()>& work, double timeoutSeconds) {
    auto done = std::make_shared<std::atomic<bool>>(false);
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [done, work] {
        work();
        *done = true;
    });
    return runUntil([&] { return done->load(); }, timeoutSeconds);
}

void expertUseFileService(FakeApplicationServer& server, FakeFileUploadService& files,
                          const std::filesystem::path& folder) {
    useFileServiceBundle(files, folder);
    files.acceptToken("tok-e");
    QWDSFilePicker::setProjectName(files.project());
    server.answer("GET", "/filepicker/gen-token/type/image", Json{{"status", "ok"}, {"token", "tok-e"}});
}
