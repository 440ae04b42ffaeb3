#pragma once

// The recruitment sub-app as the rest of the app reaches it.
class RecruitmentScreens {
public:
    // Registers "ZPPostsListViewController" (the positions tab, no arguments),
    // "PersonalMainVC" (the personal-centre tab, no arguments), the passport
    // binding screens "BindAccountVC", "BindedAccountVC" and "LockpipBindingVC",
    // "MyInfoVC", the feedback containers "FeedbackMainVC" (scroll) and
    // "FeedbackForGameMainVC" (page curl) (no arguments) and
    // "ZPMainViewController" with ZUNScreenRegistry, and installs the guide
    // page (InstructionVC) as RecruitmentScreenLinks' instruction. The root's
    // arguments are the entry router's {"passport", "appName"}: the factory
    // stores them in AppInfo (with the server the
    // bundle configuration names as "RecruitmentHost", when it names one), gives the theme the app's tab-bar background
    // and selected tab-text colours and the light status bar, and makes the root, which hides the app's bottom bar
    // while pushed. At start-up, before the first screen; main thread.
    static void registerScreens();
};
