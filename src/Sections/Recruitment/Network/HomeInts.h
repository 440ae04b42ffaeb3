#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Sections/Recruitment/Network/BaseInts.h"

class PageObj;
class PositionObj;

// Positions and the session start (see BaseInts for the reply rules).
// Error texts: none on success, the reply's "desc" when it says "error",
// HRRequestManager::kFailureText on a transport failure.
class HomeInts : public BaseInts {
public:
    using Positions = std::optional<std::vector<std::shared_ptr<PositionObj>>>;
    using SearchBlock = std::function<void(const Positions& positions, const std::shared_ptr<PageObj>& page,
                                           const std::optional<std::string>& error)>;
    using PositionBlock = std::function<void(const std::shared_ptr<PositionObj>& position, const Positions& related,
                                             const std::optional<std::string>& error)>;
    using SessionBlock = std::function<void(bool success, const std::string& desc)>;
    using BindingBlock = std::function<void(bool bound, const std::optional<std::string>& error)>;

    // The filter-menu placeholders, sent as empty texts.
    static constexpr const char* kCityPlaceholder = "工作地点";
    static constexpr const char* kCategoryPlaceholder = "职位类别";
    static constexpr const char* kTypePlaceholder = "不限";

    // POST "/position/list.api": "cityStr", "categoryStr", "typeStr" (each
    // empty for its placeholder), "searchStr", "positionType", "pageSize",
    // "pageNumber". Block (positions of "data"."list" or none when empty,
    // page of "data"."page", none) / (none, none, error).
    void searchPositionWithCity(const std::string& city, const std::string& category, const std::string& type,
                                const std::string& key, const std::string& position, std::int64_t pageSize,
                                std::int64_t pageNumber, SearchBlock block) const;
    // POST "/position/introduction.api" with "code". Block (the position of
    // "data"."bean", the positions of "data"."list", none) / (none, none, error).
    void getPositionWithCode(const std::string& code, PositionBlock block) const;
    // POST "/getSession.api". Without "error" BaseData is filled from "data"
    // before the block runs; block (true, "desc"). With "error" (false,
    // "desc") and on a failure (false, failure text), BaseData unchanged.
    void getBaseDataWithBlock(SessionBlock block) const;
    // POST "/lockpipLogin/isAccess.api". Without "error": AppInfo
    // bindedPassport = "data"."bindedPassport", lockpipBindingState 2 when it
    // is not empty else 1, userPassports = the texts of "data"."passprotList";
    // block (bound, none). Otherwise AppInfo unchanged; block (false, error).
    void checkLockpipBindingStateWithBlock(BindingBlock block) const;
};
