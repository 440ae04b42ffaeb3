#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/NSData.h"
#include "Platform/Foundation/NSObject.h"

// The two requests of the counting protocol: "/init" (once per process, when
// the uploader is first asked for; its answer is ignored) and "/record" (one
// batch of records, the "events" text scrambled by
// CorvaneTallylineUtils::encodeLogsArray). Callbacks arrive on the main
// thread.
class CorvaneTallylineUploader : public NSObject {
public:
    using Success = std::function<void()>;
    using Failure = std::function<void(const std::string& message)>;

    // Made once; making it sends "/init".
    static std::shared_ptr<CorvaneTallylineUploader> sharedInstance();
    void initWithSuccess(Success success, Failure failure);
    // records: the JSON texts of the records; a text that does not parse is
    // left out. No array at all fails with "null logs input".
    static void uploadBatchLogs(const std::optional<std::vector<std::string>>& records, Success success,
                                Failure failure);

    // How an answer with a success status is read: none when it accepts, the
    // failure text otherwise. prefix: "init error : " or "record error : ".
    static std::optional<std::string> readAnswer(const NSData& body, const std::string& prefix);
};
