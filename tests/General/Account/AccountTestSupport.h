#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/UIView.h"

class UITableView;
class UITableViewCell;

// Texts of the visible alerts' messages, oldest first.
std::vector<std::string> accountTestAlertMessages();
// The cell the table shows for the row (laid out first).
std::shared_ptr<UITableViewCell> accountTestCell(const std::shared_ptr<UITableView>& table, long section, long row);
// A finger's tap on the row.
bool accountTestTapRow(const std::shared_ptr<UITableView>& table, long section, long row);
// The text label's text of the row's cell ("" when none).
std::string accountTestRowText(const std::shared_ptr<UITableView>& table, long section, long row);
// Lets requests answer and timed steps (spinners, animations) run on the
// manual clock until the predicate holds (or about 20 clock seconds passed).
bool accountTestSettle(const std::function<bool()>& predicate);
