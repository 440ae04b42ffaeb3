// The counting server's answers: the success answer of "/init" and "/record",
// the error body of a failed request, and the scrambled events text.
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "SDKs/CorvaneTallyline/CorvaneTallylineHTTPClient.h"
#include "SDKs/CorvaneTallyline/CorvaneTallylineUploader.h"
#include "SDKs/CorvaneTallyline/CorvaneTallylineUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const NSData body(data, data + size);
    CorvaneTallylineUploader::readAnswer(body, "record error : ");
    long code = 0;
    CorvaneTallylineHTTPClient::parseErrorResponse(true, body, &code);
    CorvaneTallylineUtils::decodeLogsArray(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
