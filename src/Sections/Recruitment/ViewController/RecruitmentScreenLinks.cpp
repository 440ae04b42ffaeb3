#include "Sections/Recruitment/ViewController/RecruitmentScreenLinks.h"

#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Sections/Recruitment/ViewController/ZPMainViewController.h"

namespace {

struct LinkOpeners {
    RecruitmentScreenLinks::PositionDetails positionDetails;
    RecruitmentScreenLinks::ResumePreview resumePreview;
    RecruitmentScreenLinks::Instruction instruction;
    RecruitmentScreenLinks::ResumeForm resumeForm;
};

LinkOpeners& linkOpeners() {
    static LinkOpeners shared;
    return shared;
}

// The opener's screen, or the "not available" one when there is no opener
// or it made none.
template <typename Opener, typename... Args>
std::shared_ptr<UIViewController> openLinked(const Opener& opener, const char* name, Args&&... args) {
    ZUN_ASSERT_MAIN_THREAD();
    if (opener) {
        if (auto screen = opener(std::forward<Args>(args)...)) return screen;
    }
    return makeRecruitmentScreen(name);
}

}  // namespace

void RecruitmentScreenLinks::setPositionDetails(PositionDetails opener) {
    ZUN_ASSERT_MAIN_THREAD();
    linkOpeners().positionDetails = std::move(opener);
}

void RecruitmentScreenLinks::setResumePreview(ResumePreview opener) {
    ZUN_ASSERT_MAIN_THREAD();
    linkOpeners().resumePreview = std::move(opener);
}

void RecruitmentScreenLinks::setInstruction(Instruction opener) {
    ZUN_ASSERT_MAIN_THREAD();
    linkOpeners().instruction = std::move(opener);
}

void RecruitmentScreenLinks::setResumeForm(ResumeForm opener) {
    ZUN_ASSERT_MAIN_THREAD();
    linkOpeners().resumeForm = std::move(opener);
}

std::shared_ptr<UIViewController> RecruitmentScreenLinks::positionDetails(const std::shared_ptr<PositionObj>& position,
                                                                          std::optional<bool> showApplyToolbarItem) {
    return openLinked(linkOpeners().positionDetails, kPositionDetails, position, showApplyToolbarItem);
}

std::shared_ptr<UIViewController> RecruitmentScreenLinks::resumePreview(const std::shared_ptr<ResumeInfoObj>& info) {
    return openLinked(linkOpeners().resumePreview, kResumePreview, info);
}

std::shared_ptr<UIViewController> RecruitmentScreenLinks::instruction(std::int64_t recuriteType, std::int64_t type) {
    return openLinked(linkOpeners().instruction, kInstruction, recuriteType, type);
}

std::string RecruitmentScreenLinks::resumeFormName(std::int64_t recruiteType, std::int64_t type) {
    if (recruiteType == 0 && type == 2) return "CampusAritEditVC";
    if (recruiteType == 0 && type == 1) return "CampustOthersEditVC";
    if (recruiteType == 1 && type == 2) return "SocialArtEditVC";
    if (recruiteType == 1 && type == 1) return "SocialOthersEditVC";
    return {};
}

std::shared_ptr<UIViewController> RecruitmentScreenLinks::resumeForm(std::int64_t recruiteType, std::int64_t type,
                                                                     bool isCreation, const Json& bean) {
    const std::string name = resumeFormName(recruiteType, type);
    if (name.empty()) return nullptr;
    return openLinked(linkOpeners().resumeForm, name.c_str(), recruiteType, type, isCreation, bean);
}
