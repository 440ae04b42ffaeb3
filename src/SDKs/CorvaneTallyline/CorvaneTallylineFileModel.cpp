#include "SDKs/CorvaneTallyline/CorvaneTallylineFileModel.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "Platform/Foundation/NSFileManager.h"
#include "Platform/Foundation/NSPathUtilities.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "SDKs/CorvaneTallyline/CorvaneTallylineConfig.h"

namespace {

constexpr const char* kTallylineLogsNumKey = "kCorvaneTallylineLogsNum";

std::string tallylineReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

std::shared_ptr<CorvaneTallylineFileModel> CorvaneTallylineFileModel::sharedInstance() {
    static const std::shared_ptr<CorvaneTallylineFileModel> model = std::make_shared<CorvaneTallylineFileModel>();
    return model;
}

CorvaneTallylineFileModel::CorvaneTallylineFileModel() {
    const auto folders = NSSearchPathForDirectoriesInDomains(NSDocumentDirectory, NSUserDomainMask, true);
    filePath_ = (folders.empty() ? NSHomeDirectory() : folders.front()) + "/CorvaneTallylineStorage";
    isInit_ = prepare();
}

bool CorvaneTallylineFileModel::prepare() {
    auto files = NSFileManager::defaultManager();
    if (files->fileExistsAtPath(filePath_)) return true;
    const auto folder = filePath_.substr(0, filePath_.rfind('/'));
    if (!files->fileExistsAtPath(folder)) files->createDirectoryAtPath(folder, true);
    return files->createFileAtPath(filePath_, {});
}

bool CorvaneTallylineFileModel::appendLogToStorage(const std::string& record) {
    if (!isInit_ || isProcessingFile_) return false;
    checkLogsNum();
    if (!appendLogInternal(record)) return false;
    setLogsNum(logsNum() + 1);
    return true;
}

bool CorvaneTallylineFileModel::appendLogInternal(const std::string& record) {
    std::FILE* file = std::fopen(filePath_.c_str(), "ab");
    if (!file) return false;
    std::uint64_t length = record.size();
    unsigned char header[8];
    for (int i = 0; i < 8; ++i) header[i] = static_cast<unsigned char>((length >> (8 * i)) & 0xFF);
    const bool written =
        std::fwrite(header, 1, 8, file) == 8 && std::fwrite(record.data(), 1, record.size(), file) == record.size();
    return std::fclose(file) == 0 && written;
}

void CorvaneTallylineFileModel::checkLogsNum() {
    const auto limit = CorvaneTallylineConfig::sharedInstance()->maxLogsNumInCache();
    if (logsNum() < static_cast<std::int64_t>(limit)) return;
    isProcessingFile_ = true;
    const auto records = fetchLogs();
    removeAllLogs();
    for (std::size_t i = records.size() / 2; i < records.size(); ++i) {
        if (appendLogInternal(records[i])) setLogsNum(logsNum() + 1);
    }
    isProcessingFile_ = false;
}

std::vector<std::string> CorvaneTallylineFileModel::parseRecords(const std::string& contents) {
    std::vector<std::string> records;
    std::size_t offset = 0;
    while (contents.size() - offset >= 8) {
        std::uint64_t length = 0;
        for (int i = 0; i < 8; ++i) {
            length |= static_cast<std::uint64_t>(static_cast<unsigned char>(contents[offset + i])) << (8 * i);
        }
        offset += 8;
        if (length > contents.size() - offset) break;
        records.emplace_back(contents, offset, static_cast<std::size_t>(length));
        offset += static_cast<std::size_t>(length);
    }
    return records;
}

std::vector<std::string> CorvaneTallylineFileModel::fetchLogs() {
    if (!isInit_) return {};
    return parseRecords(tallylineReadFile(filePath_));
}

void CorvaneTallylineFileModel::enumerateBatchOfLogsWithBlock(
    const std::function<void(std::vector<std::string>& batch)>& block) {
    if (!isInit_) return;
    isProcessingFile_ = true;
    const std::size_t size =
        std::max<std::uint64_t>(1, CorvaneTallylineConfig::sharedInstance()->uploadLogsBatchNumber());
    std::vector<std::string> batch;
    for (auto& record : parseRecords(tallylineReadFile(filePath_))) {
        batch.push_back(std::move(record));
        if (batch.size() == size) {
            block(batch);
            batch.clear();
        }
    }
    if (!batch.empty()) {
        block(batch);
        batch.clear();
    }
    removeAllLogs();
    isProcessingFile_ = false;
}

void CorvaneTallylineFileModel::removeAllLogs() {
    if (std::FILE* file = std::fopen(filePath_.c_str(), "wb")) std::fclose(file);
    setLogsNum(0);
}

std::int64_t CorvaneTallylineFileModel::logsNum() const {
    return NSUserDefaults::standardUserDefaults()->integerForKey(kTallylineLogsNumKey);
}

void CorvaneTallylineFileModel::setLogsNum(std::int64_t count) {
    NSUserDefaults::standardUserDefaults()->setInteger(static_cast<long>(count), kTallylineLogsNumKey);
}
