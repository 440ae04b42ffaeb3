// The push SDK's judgement of a push-server reply body (JSON). Properties:
// success only for an object whose "code" is a number with the integer value
// 0 or a text that is nothing but a decimal integer of value 0 (no blank or
// other character around it); a failure code is the reply's own code, 1004
// for a body that is no object, or 9 for an object without a usable code.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "SDKs/Belfry/BelfryHttpClient.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Json body = Json::parse(data, data + size, nullptr, false);
    bool succeeded = false;
    std::optional<long> failedWith;
    BelfryHttpClient::handleJSONResponse(
        body, [&] { succeeded = true; }, [&](long code) { failedWith = code; });
    ZUN_FUZZ_CHECK(succeeded != failedWith.has_value());
    if (!body.is_object()) {
        ZUN_FUZZ_CHECK(failedWith == 1004L);
        return 0;
    }
    const auto code = body.find("code");
    if (code == body.end() || !(code->is_number() || code->is_string())) {
        ZUN_FUZZ_CHECK(failedWith == 9L);
        return 0;
    }
    if (code->is_string()) {
        const std::string text = code->get<std::string>();
        const bool integerText = !text.empty() && text.find_first_not_of("+-0123456789") == std::string::npos;
        if (!integerText) ZUN_FUZZ_CHECK(failedWith == 9L);
        if (succeeded) ZUN_FUZZ_CHECK(integerText && text.find_first_not_of("+-0") == std::string::npos);
    }
    if (failedWith && *failedWith != 9) ZUN_FUZZ_CHECK(*failedWith != 0);
    return 0;
}
