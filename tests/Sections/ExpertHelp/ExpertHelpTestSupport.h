#pragma once
// Shared by the expert question tests: pictures, the store's rows as another
// connection on the uploads file reads them, and waits for the store queue.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/Json.h"

class FakeApplicationServer;
class FakeFileUploadService;
class UIImage;

struct ExpertStoredRow {
    std::int64_t rowId = 0;
    std::optional<std::string> userId;
    std::optional<std::string> helpId;
    std::optional<std::string> content;
    std::int64_t draft = 0;
    std::optional<std::string> images;
};

// A w × h gradient photo.
std::shared_ptr<UIImage> expertTestPhoto(std::size_t w, std::size_t h);
// Every row of the question table, in row order (read through a second
// connection on the uploads file).
std::vector<ExpertStoredRow> expertStoredRows();
// The table's column names, in order.
std::vector<std::string> expertStoredColumns();
// Files in the pictures' local-copy folder.
std::size_t expertLocalPictureCount();
// Pumps the main loop until what the uploaders queued on their store queue so far has run.
bool expertWaitForStoreQueue(double timeoutSeconds = 30);
// Runs work on a global queue, pumping the main loop until it has run.
bool expertRunInBackground(const std::function<void()>& work, double timeoutSeconds = 60);
// Makes userId the current user's id (the user info) and lets the change settle.
void expertLogIn(const std::string& userId);
// The file service (its bundle made in folder) and the upload-token route the
// question uploads use.
void expertUseFileService(FakeApplicationServer& server, FakeFileUploadService& files,
                          const std::filesystem::path& folder);
