#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "General/Web/WebPage/ZUNWebViewController.h"

class ZUNPRXEGeneralModel;

// One PRXE general's page: the local template "role_g10.html" of the
// static-files package, handed {"game_code": "g10", "role_id": "<id>"} once
// it has loaded, titled with the general's name. For picking, a "选择" bar
// button runs selectedBlock (the caller navigates). Main thread only.
class ZUNPRXEGeneralViewController : public ZUNWebViewController {
public:
    static constexpr const char* kTemplateFolder = "html://html/ps/html";
    static constexpr const char* kTemplateName = "role_g10.html";

    static std::shared_ptr<ZUNPRXEGeneralViewController> initWithGeneralId(std::int64_t generalId,
                                                                           const std::optional<std::string>& name,
                                                                           bool selectionEnabled);
    static std::shared_ptr<ZUNPRXEGeneralViewController> initWithGeneralModel(const ZUNPRXEGeneralModel& general,
                                                                              bool selectionEnabled);

    std::function<void()> selectedBlock;
};
