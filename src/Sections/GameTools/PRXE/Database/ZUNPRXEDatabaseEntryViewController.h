#pragma once

#include <memory>

#include "Sections/GameTools/KDLW/Database/ZUNDataBaseViewController.h"

// The PRXE database entry ("资料库", entry "db_list_g10"): the pictures
// "btn_prxe_wj" and "btn_prxe_zf"; the first pushes the general database,
// the second the tactic database, both for browsing. Main thread only.
class ZUNPRXEDatabaseEntryViewController : public ZUNDataBaseViewController {
public:
    // The parameters are ignored.
    static std::shared_ptr<ZUNPRXEDatabaseEntryViewController> initWithEntryParams(const Json& params);
    // Registers the entry page, the general database and the tactic database
    // under their class names.
    static void registerScreens();

    void viewDidLoad() override;
    void setProperty();
    void touchHeroDBButton() override;
    void touchSkillDBButton() override;
};
