#pragma once
// The page of one KDLW line-up ("布阵详情"): the line-up's list card, shown in
// full and without its bar, heads the line-up's comments, with the large like
// button under it. Opened by the entry "lineup_g3_detail" ({"game_code",
// "lineup_id"}) it fetches the line-up; opened from a KDLW list row it shows
// the row's own record at once and reloads that list after a like here.
// Main thread only; answers hold the page weakly.

#include <memory>

#include "Platform/Foundation/Json.h"
#include "Sections/GameTools/Lineup/ZUNLineupDetailViewController.h"

class UITableViewCell;
class UIView;

class ZUNKDLWLineupDetailViewController : public ZUNLineupDetailViewController {
public:
    static constexpr const char* kTitle = "布阵详情";
    static constexpr const char* kDeletedTitle = "很抱歉，布阵已被删除";

    ZUNKDLWLineupDetailViewController();
    ~ZUNKDLWLineupDetailViewController() override;
    // Registers "ZUNKDLWLineupDetailViewController" (arguments: the entry's
    // parameters, "lineup_id" and "game_code").
    static void registerScreen();

    void viewDidLoad() override;
    // GET "/lineups/<game code>/<line-up id>": the answer is the record; HTTP
    // 404 shows "很抱歉，布阵已被删除", any other failure the failed look.
    void queryData() override;
    // The base's handling, then the header built from the record.
    void setModel(const std::shared_ptr<ZUNLineupModel>& model) override;
    // Reloads the table of a KDLW line-up list; anything else: nothing.
    void refreshSubViewForSubVC(const std::shared_ptr<UIViewController>& controller) override;

    // The header and the card in it (none before a record).
    const std::shared_ptr<UIView>& headerView() const { return headerView_; }
    const std::shared_ptr<UITableViewCell>& headerCell() const { return headerCell_; }

private:
    void buildHeader();

    std::shared_ptr<UIView> headerView_;
    std::shared_ptr<UITableViewCell> headerCell_;
};
