#pragma once
// The fake file-upload service lives with the app host, which serves its demo
// uploads through it; tests include it under this name.
#include <filesystem>

#include "AppHost/FileUploadService/FakeFileUploadService.h"

// Makes folder a copy of the test bundle (entries linked, the configuration
// copied) unless it is one already, points its file service at service, and
// uses it as the app bundle.
void useFileServiceBundle(const FakeFileUploadService& service, const std::filesystem::path& folder);
