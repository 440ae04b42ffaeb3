#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/Json.h"

class PositionObj;
class ResumeInfoObj;
class UIViewController;

// Screens that one part of the recruitment sub-app opens and another part
// builds, each reached through an opener that the building part installs when
// it registers its screens (RecruitmentScreens::registerScreens). While no
// opener is installed, the link gives the visible "not available" screen
// under the screen's class name (makeRecruitmentScreen), never nothing.
// Main thread only.
class RecruitmentScreenLinks {
public:
    // "ZPPostDetailsViewController": the details page of a position; the
    // apply button shown or not, or left at the page's default (none).
    using PositionDetails = std::function<std::shared_ptr<UIViewController>(
        const std::shared_ptr<PositionObj>& position, std::optional<bool> showApplyToolbarItem)>;
    // "ResumePreviewVC": the preview of one of the user's resumes.
    using ResumePreview = std::function<std::shared_ptr<UIViewController>(const std::shared_ptr<ResumeInfoObj>& info)>;
    // "InstructionVC": the guide page before a new resume of a recruit type
    // (1 social, 0 campus) and a resume type (1 non-art, 2 art).
    using Instruction = std::function<std::shared_ptr<UIViewController>(std::int64_t recuriteType, std::int64_t type)>;

    // A resume form template, named by its kind: recruit type 0 / resume type
    // 2 "CampusAritEditVC", 0 / 1 "CampustOthersEditVC", 1 / 2
    // "SocialArtEditVC", 1 / 1 "SocialOthersEditVC". A new resume's form is
    // given isCreation true and the server's default data as bean (null
    // when that failed to load).
    using ResumeForm = std::function<std::shared_ptr<UIViewController>(std::int64_t recruiteType, std::int64_t type,
                                                                       bool isCreation, const Json& bean)>;

    static constexpr const char* kPositionDetails = "ZPPostDetailsViewController";
    static constexpr const char* kResumePreview = "ResumePreviewVC";
    static constexpr const char* kInstruction = "InstructionVC";

    // Installing an empty opener takes the link back to "not available".
    static void setPositionDetails(PositionDetails opener);
    static void setResumePreview(ResumePreview opener);
    static void setInstruction(Instruction opener);
    static void setResumeForm(ResumeForm opener);

    static std::shared_ptr<UIViewController> positionDetails(const std::shared_ptr<PositionObj>& position,
                                                             std::optional<bool> showApplyToolbarItem);
    static std::shared_ptr<UIViewController> resumePreview(const std::shared_ptr<ResumeInfoObj>& info);
    static std::shared_ptr<UIViewController> instruction(std::int64_t recuriteType, std::int64_t type);
    // The template's class name for a kind; "" for a pair that has none.
    static std::string resumeFormName(std::int64_t recruiteType, std::int64_t type);
    // Null for a pair that has no template.
    static std::shared_ptr<UIViewController> resumeForm(std::int64_t recruiteType, std::int64_t type, bool isCreation,
                                                        const Json& bean);
};
