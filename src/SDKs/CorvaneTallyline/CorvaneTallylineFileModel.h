#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Foundation/NSObject.h"

// The cache file "CorvaneTallylineStorage" in Documents: records one after
// another, each an unsigned 64-bit little-endian byte length followed by that
// many bytes of JSON text; no header. The record count is kept in the user
// defaults under "kCorvaneTallylineLogsNum".
//
// Reading stops at the first damaged record (a length that runs past the end
// of the file, or a file that ends inside a length); what came before is
// read.
//
// Threads: the agent's thread; isProcessingFile keeps appends out while the
// file is rewritten or read out.
class CorvaneTallylineFileModel : public NSObject {
public:
    static std::shared_ptr<CorvaneTallylineFileModel> sharedInstance();

    // Makes the file when it does not exist (atomically); true when it exists.
    bool prepare();
    // Appends and counts; false while not set up or while the file is being
    // processed, or when it cannot be written.
    bool appendLogToStorage(const std::string& record);
    bool appendLogInternal(const std::string& record);
    // With the count at maxLogsNumInCache or more, keeps the newer half.
    void checkLogsNum();
    std::vector<std::string> fetchLogs();
    // Reads the file out in batches of uploadLogsBatchNumber, then empties it.
    // The callback gets the same array each time, emptied after it returns.
    void enumerateBatchOfLogsWithBlock(const std::function<void(std::vector<std::string>& batch)>& block);
    void removeAllLogs();
    std::int64_t logsNum() const;
    void setLogsNum(std::int64_t count);

    bool isInit() const { return isInit_; }
    bool isProcessingFile() const { return isProcessingFile_; }
    const std::string& filePath() const { return filePath_; }

    CorvaneTallylineFileModel();

    // Splits file contents into record texts (stopping at damage).
    static std::vector<std::string> parseRecords(const std::string& contents);

private:
    std::string filePath_;
    bool isInit_ = false;
    std::atomic<bool> isProcessingFile_{false};
};
