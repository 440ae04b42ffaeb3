#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "Sections/Chat/Page/ZUNChatDateRows.h"

namespace {

constexpr double kDateRowsHour = 3600;

// What one item shows: a message (by its name) or the date row of a message.
struct DateRowsItem {
    bool title;
    int message;
    friend bool operator==(const DateRowsItem&, const DateRowsItem&) = default;
};

// The messages of a chat by name and time, oldest first, with the rows the
// page keeps for them.
struct DateRowsChat {
    std::vector<int> names;
    std::vector<double> times;
    ZUNChatDateRows rows{kDateRowsHour};

    ZUNChatDateRows::TimeAt timeAt() const {
        return [this](std::int64_t i) { return times.at(static_cast<std::size_t>(i)); };
    }
    std::int64_t count() const { return static_cast<std::int64_t>(times.size()); }
    std::vector<DateRowsItem> items() const {
        std::vector<DateRowsItem> shown;
        const std::int64_t total = count() + rows.count();
        for (std::int64_t item = 0; item < total; ++item) {
            const auto place = rows.placeOfItem(item);
            if (rows.isTitle(item)) {
                const auto labelled = rows.messageIndexForItem(item + 1);
                shown.push_back({true, labelled < count() ? names[labelled] : -1});
                EXPECT_TRUE(place.title && place.messageIndex == labelled) << "item " << item;
            } else {
                const auto index = rows.messageIndexForItem(item);
                shown.push_back({false, index < count() ? names[index] : -1});
                EXPECT_TRUE(!place.title && place.messageIndex == index) << "item " << item;
            }
        }
        // Asked out of order (a lookup starts where the last one ended).
        for (std::int64_t item = total - 1; item >= 0; item -= 2) {
            const auto place = rows.placeOfItem(item);
            const bool title = shown[static_cast<std::size_t>(item)].title;
            EXPECT_EQ(place.title, title) << "item " << item;
            EXPECT_EQ(place.messageIndex, rows.messageIndexForItem(title ? item + 1 : item)) << "item " << item;
        }
        return shown;
    }
    std::vector<std::int64_t> rebuilt() const {
        ZUNChatDateRows fresh(kDateRowsHour);
        fresh.rebuild(count(), timeAt());
        return fresh.items();
    }
};

// A chat of messages 0, 1, … at these times, its rows built from scratch.
DateRowsChat dateRowsChat(std::vector<double> times) {
    DateRowsChat chat;
    for (std::size_t i = 0; i < times.size(); ++i) chat.names.push_back(static_cast<int>(i));
    chat.times = std::move(times);
    chat.rows.rebuild(chat.count(), chat.timeAt());
    return chat;
}

// The list after applying an update as the collection view does: the changed
// items deleted (old positions) or inserted (new positions), every other item
// kept, reloaded items shown anew. Fails when a kept item that was not
// reloaded would show something else than the fresh list.
void expectUpdateIsConsistent(const std::vector<DateRowsItem>& before, const std::vector<DateRowsItem>& after,
                              const ZUNChatDateRows::Update& update, bool inserted, const std::string& what) {
    std::vector<DateRowsItem> kept = before;
    if (inserted) {
        ASSERT_EQ(after.size(), before.size() + update.changedItems.size()) << what;
        std::vector<bool> isNew(after.size(), false);
        for (const auto item : update.changedItems) isNew.at(static_cast<std::size_t>(item)) = true;
        std::vector<DateRowsItem> merged;
        std::size_t next = 0;
        for (std::size_t i = 0; i < after.size(); ++i) merged.push_back(isNew[i] ? after[i] : kept.at(next++));
        kept = merged;
    } else {
        ASSERT_EQ(after.size() + update.changedItems.size(), before.size()) << what;
        auto changed = update.changedItems;
        std::sort(changed.rbegin(), changed.rend());
        for (const auto item : changed) kept.erase(kept.begin() + item);
    }
    for (const auto item : update.reloadedItems) kept.at(static_cast<std::size_t>(item)) = after.at(item);
    EXPECT_EQ(kept, after) << what;
}

}  // namespace

TEST(ZUNChatDateRows, ItemsMapToMessageIndexes) {
    // Rows at 0 and 3: items row, m0, m1, row, m2.
    auto chat = dateRowsChat({0, 10, 5000});
    EXPECT_EQ(chat.rows.items(), (std::vector<std::int64_t>{0, 3}));
    EXPECT_EQ(chat.rows.messageIndexForItem(1), 0);
    EXPECT_EQ(chat.rows.messageIndexForItem(2), 1);
    EXPECT_EQ(chat.rows.messageIndexForItem(4), 2);
    for (std::int64_t index = 0; index < 3; ++index) {
        EXPECT_EQ(chat.rows.messageIndexForItem(chat.rows.itemForMessageIndex(index)), index);
    }
    EXPECT_EQ(chat.rows.itemForMessageIndex(3), 5);

    // A long chat with groups of one to four messages: every message's item
    // maps back to it and is no date row, past the last row too.
    std::vector<double> times;
    for (int i = 0; i < 300; ++i) times.push_back(i * 60.0 + (i % 4 == 0 || i % 7 == 0 ? 5000.0 * i : 0));
    std::sort(times.begin(), times.end());
    auto longChat = dateRowsChat(times);
    std::int64_t previousItem = -1;
    for (std::int64_t index = 0; index < longChat.count(); ++index) {
        const auto item = longChat.rows.itemForMessageIndex(index);
        EXPECT_FALSE(longChat.rows.isTitle(item)) << index;
        EXPECT_EQ(longChat.rows.messageIndexForItem(item), index);
        EXPECT_GT(item, previousItem);
        previousItem = item;
    }
    EXPECT_EQ(previousItem + 1, longChat.count() + longChat.rows.count());
}

TEST(ZUNChatDateRows, LiveChangesTouchOnlyTheItemsAround) {
    struct Case {
        const char* what;
        std::vector<double> times;  // before the change
        bool add;
        std::int64_t index;
        double time;  // of the added or deleted message
        std::vector<std::int64_t> rows;
        ZUNChatDateRows::Update update;
    };
    const Case cases[] = {
        {"first message of an empty chat", {}, true, 0, 100, {0}, {{0, 1}, {}}},
        {"59 minutes later joins the group", {0}, true, 1, 3540, {0}, {{2}, {}}},
        {"exactly an hour later joins the group", {0}, true, 1, 3600, {0}, {{2}, {}}},
        {"3601 s later starts a date row", {0}, true, 1, 3601, {0, 2}, {{2, 3}, {}}},
        {"older message far before the first", {5000}, true, 0, 0, {0, 2}, {{0, 1}, {}}},
        {"older message close before the first takes its row", {100}, true, 0, 0, {0}, {{1}, {0}}},
        {"between groups, far from both", {0, 10000}, true, 1, 5000, {0, 2, 4}, {{2, 3}, {}}},
        {"between groups, close to the newer", {0, 10000}, true, 1, 9000, {0, 2}, {{3}, {2}}},
        {"between groups, close to the older", {0, 10000}, true, 1, 1000, {0, 3}, {{2}, {}}},
        {"bridges two groups", {0, 6000}, true, 1, 3000, {0}, {{}, {2}}},
        {"inside a group", {0, 100}, true, 1, 50, {0}, {{2}, {}}},
        {"the only message of a group goes with its row", {0, 9000}, false, 1, 9000, {0}, {{2, 3}, {}}},
        {"the only message of the chat", {0}, false, 0, 0, {}, {{0, 1}, {}}},
        {"first of a group keeps its row for the next", {0, 100, 200}, false, 0, 0, {0}, {{1}, {0}}},
        {"first of the chat alone in its group", {0, 9000}, false, 0, 0, {0}, {{0, 1}, {}}},
        {"newest inside its group", {0, 100}, false, 1, 100, {0}, {{2}, {}}},
        {"a bridge becomes a date row", {0, 3000, 6000}, false, 1, 3000, {0, 2}, {{}, {2}}},
        {"alone between two groups", {0, 5000, 10000}, false, 1, 5000, {0, 2}, {{2, 3}, {}}},
        {"first of a middle group", {0, 5000, 5100, 20000}, false, 1, 5000, {0, 2, 4}, {{3}, {2}}},
        {"last of a middle group", {0, 100, 20000}, false, 1, 100, {0, 2}, {{2}, {}}},
        {"inside a group", {0, 100, 200}, false, 1, 100, {0}, {{2}, {}}},
    };
    for (const auto& c : cases) {
        auto chat = dateRowsChat(c.times);
        const auto before = chat.items();
        ZUNChatDateRows::Update update;
        if (c.add) {
            chat.times.insert(chat.times.begin() + c.index, c.time);
            chat.names.insert(chat.names.begin() + c.index, 99);
            update = chat.rows.insertMessage(c.index, chat.count(), chat.timeAt());
        } else {
            chat.times.erase(chat.times.begin() + c.index);
            chat.names.erase(chat.names.begin() + c.index);
            update = chat.rows.deleteMessage(c.index, chat.count(), c.time, chat.timeAt());
        }
        EXPECT_EQ(chat.rows.items(), c.rows) << c.what;
        EXPECT_EQ(chat.rows.items(), chat.rebuilt()) << c.what;
        EXPECT_EQ(update, c.update) << c.what;
        expectUpdateIsConsistent(before, chat.items(), update, c.add, c.what);
    }
}

// Random chats: every single change ends with the rows a rebuild gives, and
// the items it names turn the old list into the new one.
TEST(ZUNChatDateRows, SingleChangesAgreeWithARebuild) {
    for (unsigned seed = 1; seed <= 300; ++seed) {
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> step(0, 3);
        const double steps[] = {0, 1000, 3600, 5000};
        std::vector<double> times;
        double time = 0;
        const int n = std::uniform_int_distribution<int>(1, 8)(random);
        for (int i = 0; i < n; ++i) times.push_back(time += steps[step(random)]);
        auto chat = dateRowsChat(times);
        const auto before = chat.items();
        const bool add = random() % 2 == 0;
        const std::int64_t index = std::uniform_int_distribution<std::int64_t>(0, add ? n : n - 1)(random);
        ZUNChatDateRows::Update update;
        if (add) {
            const double low = index == 0 ? chat.times.front() - 8000 : chat.times[index - 1];
            const double high = index == n ? chat.times.back() + 8000 : chat.times[index];
            const double at = low + (high - low) * std::uniform_real_distribution<double>(0, 1)(random);
            chat.times.insert(chat.times.begin() + index, at);
            chat.names.insert(chat.names.begin() + index, 99);
            update = chat.rows.insertMessage(index, chat.count(), chat.timeAt());
        } else {
            const double at = chat.times[index];
            chat.times.erase(chat.times.begin() + index);
            chat.names.erase(chat.names.begin() + index);
            update = chat.rows.deleteMessage(index, chat.count(), at, chat.timeAt());
        }
        const std::string what = "seed " + std::to_string(seed);
        EXPECT_EQ(chat.rows.items(), chat.rebuilt()) << what;
        expectUpdateIsConsistent(before, chat.items(), update, add, what);
    }
}

TEST(ZUNChatDateRows, OlderMessagesGoInFront) {
    struct Case {
        std::vector<double> shown;
        std::vector<double> older;
    };
    const Case cases[] = {
        {{10000, 10100}, {0, 100}},         // the first shown keeps its row
        {{10000, 10100}, {0, 9000}},        // it joins the newest older message's group
        {{10000, 20000}, {0, 5000, 9999}},  // several older groups
        {{}, {0, 100, 9000}},               // nothing shown before
    };
    for (const auto& c : cases) {
        auto chat = dateRowsChat(c.shown);
        chat.times.insert(chat.times.begin(), c.older.begin(), c.older.end());
        chat.rows.insertHistory(static_cast<std::int64_t>(c.older.size()), chat.timeAt());
        EXPECT_EQ(chat.rows.items(), chat.rebuilt()) << c.older.size();
    }
    auto unchanged = dateRowsChat({0, 5000});
    unchanged.rows.insertHistory(0, unchanged.timeAt());
    EXPECT_EQ(unchanged.rows.items(), (std::vector<std::int64_t>{0, 2}));
}
