#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Sections/Shared/Discovery/ViewController/ZUNArticleListViewController.h"

// The pushed information posts ("推送资讯"): the article list of GET
// "/messages/pushed/?start=&span=" (pages of 10, read articles not marked as
// visited). Every page that arrives marks the list read: its "version"
// becomes the user's read version ("ZUNInfomationPostVersion" followed by the
// user id; an answer without a version keeps the stored one) and the mine
// tab's "push" badge is cleared.
//
// checkNewInformationPost raises the "push" badge (a flag) when the server's
// version is non-empty and differs from the read one, and clears it on every
// other outcome (also without the "推送资讯" function, then without a
// request). Main thread only; page callbacks hold the screen weakly.
class ZUNInfomationPostViewController : public ZUNArticleListViewController {
public:
    ZUNInfomationPostViewController();
    ~ZUNInfomationPostViewController() override;
    // Registers "ZUNInfomationPostViewController" (made with no arguments).
    static void registerScreen();

    static void checkNewInformationPost();
    static std::string localVersionKey();
    static std::optional<std::string> getLocalVersion();
    static void setLocalVersion(const std::optional<std::string>& version);
    static bool isSameVersion(const std::string& version);

    const std::optional<std::string>& targetVersion() const { return targetVersion_; }
    void markAsRead();

    void viewDidLoad() override;
    void queryDataWithStart(std::uint64_t start, std::uint64_t span) override;

private:
    std::optional<std::string> targetVersion_;
};
