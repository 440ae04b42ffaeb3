/*
 * Sends position searches, position look-ups, the session start and the binding check through the
 * inherited post, giving it one handler for a parsed reply and one for a failure text. A parsed
 * reply may itself carry an error, so the reply handlers test for that before they use the data.
 * The two position calls only convert the data into model objects. The session and binding calls
 * also write to the shared BaseData and AppInfo, and do so before the caller's block runs, so that
 * the block can read the new state there.
 */
#include "Sections/Recruitment/Network/HomeInts.h"

#include <nlohmann/json.hpp>

#include "Sections/Recruitment/Foundation/AppInfo.h"
#include "Sections/Recruitment/Foundation/NSDictionary+Extension.h"
#include "Sections/Recruitment/Model/BaseData.h"
#include "Sections/Recruitment/Model/PositionObj.h"

namespace {

// Compares the whole text: "工作地点" against kCityPlaceholder gives "", while "北京" passes through
// unchanged.
std::string unlessPlaceholder(const std::string& text, const char* placeholder) {
    return text == placeholder ? std::string() : text;
}

}  // namespace

void HomeInts::searchPositionWithCity(const std::string& city, const std::string& category, const std::string& type,
                                      const std::string& key, const std::string& position, std::int64_t pageSize,
                                      std::int64_t pageNumber, SearchBlock block) const {
    // Only the three menu choices are screened for placeholders; the search text, position type
    // and paging numbers go out as the caller gave them.
    const Json fields = {
        {"cityStr", unlessPlaceholder(city, kCityPlaceholder)},
        {"categoryStr", unlessPlaceholder(category, kCategoryPlaceholder)},
        {"typeStr", unlessPlaceholder(type, kTypePlaceholder)},
        {"searchStr", key},
        {"positionType", position},
        {"pageSize", pageSize},
        {"pageNumber", pageNumber},
    };
    post(
        "/position/list.api", fields,
        [block](const Reply& reply) {
            if (!block) return;
            // The page pointer is null here, so a block must look at the error before it uses the
            // page.
            if (reply.error) return block(std::nullopt, nullptr, reply.desc);
            // An empty result also arrives as no positions, so only the third argument tells
            // "nothing found" from an error.
            block(HRRecordList<PositionObj>(arrayForKey(reply.data, "list"), PositionObj::positionFromDictionary),
                  PageObj::pageFromDictionary(dictionaryForKey(reply.data, "page")), std::nullopt);
        },
        [block](const std::string& failure) {
            if (block) block(std::nullopt, nullptr, failure);
        });
}

void HomeInts::getPositionWithCode(const std::string& code, PositionBlock block) const {
    post(
        "/position/introduction.api", Json{{"code", code}},
        [block](const Reply& reply) {
            if (!block) return;
            if (reply.error) return block(nullptr, std::nullopt, reply.desc);
            block(PositionObj::positionFromDictionary(dictionaryForKey(reply.data, "bean")),
                  HRRecordList<PositionObj>(arrayForKey(reply.data, "list"), PositionObj::positionFromDictionary),
                  std::nullopt);
        },
        [block](const std::string& failure) {
            if (block) block(nullptr, std::nullopt, failure);
        });
}

void HomeInts::getBaseDataWithBlock(SessionBlock block) const {
    post(
        "/getSession.api", Json(),
        [block](const Reply& reply) {
            // Runs even without a block, since filling the shared data is an effect of its own; it
            // comes first so that the block sees the filled BaseData.
            if (!reply.error) BaseData::share()->fillWithSessionData(reply.data);
            if (block) block(!reply.error, reply.desc);
        },
        [block](const std::string& failure) {
            if (block) block(false, failure);
        });
}

void HomeInts::checkLockpipBindingStateWithBlock(BindingBlock block) const {
    post(
        "/lockpipLogin/isAccess.api", Json(),
        [block](const Reply& reply) {
            // Leaving before the setters keeps the last known binding state when the server
            // reports an error.
            if (reply.error) {
                if (block) block(false, reply.desc);
                return;
            }
            const auto info = AppInfo::share();
            const std::string bound = stringForKey(reply.data, "bindedPassport");
            info->setBindedPassport(bound);
            info->setLockpipBindingState(bound.empty() ? 1 : 2);
            std::vector<std::string> passports;
            const Json list = arrayForKey(reply.data, "passprotList");
            // When the value is not an array the loop is skipped, and setUserPassports still
            // receives an empty vector.
            if (list.is_array()) {
                for (const auto& passport : list) {
                    // get<std::string> throws on a value of another type, so such entries are
                    // passed over: ["a", 7, "b"] gives "a" and "b".
                    if (passport.is_string()) passports.push_back(passport.get<std::string>());
                }
            }
            info->setUserPassports(std::move(passports));
            // False without a message means the check worked and no passport is bound; false with
            // a message means the check itself did not succeed.
            if (block) block(!bound.empty(), std::nullopt);
        },
        [block](const std::string& failure) {
            if (block) block(false, failure);
        });
}
