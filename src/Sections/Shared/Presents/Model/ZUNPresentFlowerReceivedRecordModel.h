#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "General/Base/HTTP/ZUNBaseModel.h"

class ZUNUserInfoModel;

// One line of the received flowers: in the ranking tab a sender with the
// flowers sent in all ("count"); in the records tab one event, a plain gift or
// a forum thread's reward ("flower_count" flowers), with its server time
// ("time", seconds). "user" is the sender's profile.
//
// type from "type": the text "thread_rewarded" is kThreadRewarded, any other
// non-empty text kGift, anything else (missing, empty, a number, null)
// kRanking. Numbers of the wrong kind read as 0. Plain values; no thread of
// its own.
class ZUNPresentFlowerReceivedRecordModel : public ZUNBaseModel {
public:
    static constexpr std::int64_t kRanking = 0;
    static constexpr std::int64_t kGift = 1;
    static constexpr std::int64_t kThreadRewarded = 2;

    std::shared_ptr<ZUNUserInfoModel> user;  // "user"
    std::int64_t count = 0;                  // "count"
    std::int64_t flowerCount = 0;            // "flower_count"
    double time = 0;                         // "time"
    std::int64_t type = kRanking;            // "type"

    // The records of an array; elements that do not map are left out;
    // anything but an array gives none.
    static std::vector<std::shared_ptr<ZUNPresentFlowerReceivedRecordModel>> modelsFromJSONArray(const Json& array);

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};
