#pragma once
// The fake file-upload service lives with the app host, which serves its demo
// uploads through it; tests include it under this name.
#include <filesystem>
#include <string>

#include "AppHost/FileUploadService/FakeFileUploadService.h"

// Makes folder a copy of the test bundle (entries linked, the configuration
// copied) unless it is one already, points its file service at service, and
// uses it as the app bundle.
void useFileServiceBundle(const FakeFileUploadService& service, const std::filesystem::path& folder);

// useFileServiceBundle, then the service accepts token for uploads and the
// file picker names the service's project: what every test of uploads sets
// up (the token comes from the application server's token route, which the
// test answers).
void useFileService(FakeFileUploadService& service, const std::filesystem::path& folder, const std::string& token);
