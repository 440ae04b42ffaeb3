#include "AccountTestSupport.h"

#include "Platform/UIKit/NSIndexPath.h"
#include "Platform/UIKit/PlatformAlertRecorder.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITableViewCell.h"
#include "RunLoopPump.h"

std::vector<std::string> accountTestAlertMessages() {
    std::vector<std::string> messages;
    for (const auto& alert : PlatformAlertRecorder::visibleAlerts())
        messages.push_back(alert->alertRecord().message.value_or(""));
    return messages;
}

std::shared_ptr<UITableViewCell> accountTestCell(const std::shared_ptr<UITableView>& table, long section, long row) {
    const auto indexPath = NSIndexPath::indexPathForRow(row, section);
    table->layoutIfNeeded();
    if (!table->cellForRowAtIndexPath(indexPath)) {
        table->scrollToRowAtIndexPath(indexPath, UITableViewScrollPositionNone, false);
        table->layoutIfNeeded();
    }
    return table->cellForRowAtIndexPath(indexPath);
}

bool accountTestTapRow(const std::shared_ptr<UITableView>& table, long section, long row) {
    // The finger's way through the table: highlight, then select.
    return accountTestCell(table, section, row) &&
           table->platformTapRowAtIndexPath(NSIndexPath::indexPathForRow(row, section));
}

std::string accountTestRowText(const std::shared_ptr<UITableView>& table, long section, long row) {
    const auto cell = accountTestCell(table, section, row);
    if (!cell || !cell->textLabel()) return "";
    return cell->textLabel()->text().value_or("");
}

bool accountTestSettle(const std::function<bool()>& predicate) {
    return advanceUntil(predicate, 20, 0.2);
}
