#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "General/Base/HTTP/ZUNBaseModel.h"

// A plain record of one operation entry (a row of a settings-like list): its
// kind, icon, text, a count, a done flag and the block that performs it. The
// JSON properties are read from keys spelled like the properties; the block
// is not part of the JSON form but travels with copies.
class ZUNOperationModel : public ZUNBaseModel {
public:
    std::uint64_t type = 0;
    std::string imagePath;
    std::string text;
    std::int64_t count = 0;
    std::uint64_t done = 0;
    std::function<void()> operationBlock;

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};
