#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class UIViewController;
class ZUNHTTPInterfaceFailureResponseObject;

// The user's gender as the profile screens use it: 0 male ("male"), 1 female
// ("female"), 2 not set (any other profile value). Class operations only.
class ZUNGender {
public:
    static constexpr std::int64_t kMale = 0;
    static constexpr std::int64_t kFemale = 1;
    static constexpr std::int64_t kUnset = 2;

    using Success = std::function<void()>;
    using Failure = std::function<void(const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>&)>;

    // The type of the current profile record (2 without one).
    static std::int64_t getGenderType();
    static std::int64_t genderTypeFromString(const std::optional<std::string>& gender);
    // "男", "女", "请选择"; none for any other type.
    static std::optional<std::string> genderStringFromType(std::int64_t type);
    // Male or female: tells both analytics facades, then PUT "/user-info/gender".
    // Any other type: clears the publisher's analytics gender and succeeds at
    // once without a request. The profile record is left to the caller.
    static void setGenderType(std::int64_t type, Success success, Failure failure);

    // The gender menu of the profile pages over `container`: the two titles
    // (the current one checked) and 取消; `chosen` gets the type picked.
    static void showGenderMenu(const std::shared_ptr<UIViewController>& container,
                               std::function<void(std::int64_t type)> chosen);
    // Saves a type picked from the menu (not set: nothing) and refreshes the
    // profile; a failure runs `failed`, then shows "设置失败".
    static void saveGenderType(std::int64_t type, std::function<void()> failed);

    // The menu titles: the text, checked when it is the current gender.
    static std::string getMale();
    static std::string getFemale();
    // lead spaces (base + 4 from iOS 8, base + 2 before), the title, base
    // spaces and "✓".
    static std::string selectedGender(const std::string& title);
    static std::string blankStringWithCount(std::int64_t count);
    // 20 on a 320-point screen, 25 on a 375-point one, 28 on any other.
    static std::int64_t getCountOfBlank();
};
