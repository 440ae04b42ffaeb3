/*
 * Reads a friend from JSON and prepares the strings by which it can be searched. The pinyin value
 * is a list of entries, each a piece of the nickname followed by its readings. readEntries checks
 * it, pinyinSum gives the place of each piece in the nickname, and createSearchString joins the
 * readings into full and initials variants with the start of each entry. This happens on first use
 * and is kept, so user and pinyin must be set before the first search; later changes do not reach
 * the entries or variants.
 */
#include "Sections/Friends/Search/ZUNFriendModel.h"

#include <nlohmann/json.hpp>

#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "Platform/Foundation/NSStringUnicode.h"
#include "Support/Model/JSONAdapter.h"

namespace {

// Adds a variant, or replaces the offsets of an equal one made before.
void friendModelAddVariant(ZUNFriendModel::SearchVariants& variants, std::string text,
                           std::vector<NSUInteger> offsets) {
    // Different readings often share initials, as "xing" and "xuan" do, and one copy of the text
    // is enough to search. The variant keeps its first place in the list but takes the latest
    // offsets.
    for (auto& [existing, existingOffsets] : variants) {
        if (existing == text) {
            existingOffsets = std::move(offsets);
            return;
        }
    }
    variants.emplace_back(std::move(text), std::move(offsets));
}

// The first character (code point) of a non-empty UTF-8 text.
std::string friendModelFirstCharacter(const std::string& text) {
    const std::u16string units = utf16FromUTF8(text);
    if (units.empty()) return {};
    // A character outside the basic plane takes two UTF-16 units; cutting it after the first would
    // leave half a character.
    const bool pair = units.size() > 1 && units[0] >= 0xD800 && units[0] <= 0xDBFF;
    return utf8FromUTF16(std::u16string_view(units.data(), pair ? 2 : 1));
}

}  // namespace

const JSONModelClass& ZUNFriendModel::modelClass() {
    using M = ZUNFriendModel;
    // The static builds the description once, on the first call. No transformer is given for
    // pinyin, so its shape is checked later, in readEntries.
    static const JSONModelClass& cls = JSONModelClassBuilder<M>("ZUNFriendModel", &ZUNBaseModel::modelClass())
                                           .property("user", &M::user, std::string("user"),
                                                     JSONTransformers::dictionaryTransformer<ZUNUserInfoModel>())
                                           .property("pinyin", &M::pinyin, std::string("pinyin"))
                                           .property("initial", &M::initial, std::string("initial"))
                                           .build();
    return cls;
}

std::shared_ptr<ZUNFriendModel> ZUNFriendModel::modelFromJSON(const Json& dictionary, NSErrorPtr* error) {
    return JSONAdapter::modelOfClass<ZUNFriendModel>(dictionary, error);
}

std::vector<std::shared_ptr<ZUNFriendModel>> ZUNFriendModel::modelsFromJSONArray(const Json& array) {
    std::vector<std::shared_ptr<ZUNFriendModel>> friends;
    if (!array.is_array()) return friends;
    for (const auto& element : array) {
        // Elements that give no model are left out, so the result can be shorter than the array.
        if (auto model = modelFromJSON(element)) friends.push_back(std::move(model));
    }
    return friends;
}

std::string ZUNFriendModel::nickname() const {
    return user && user->nickname ? *user->nickname : std::string();
}

void ZUNFriendModel::readEntries() {
    if (entriesRead_) return;
    // Set before the checks, so data that fails them is not read again.
    entriesRead_ = true;
    std::vector<std::vector<std::string>> entries;
    std::string spelled;
    if (!pinyin.is_array()) return;
    for (const auto& entry : pinyin) {
        // An entry needs its piece and at least one reading. createSearchString divides by the
        // number of readings, which must therefore not be 0.
        if (!entry.is_array() || entry.size() < 2) return;
        std::vector<std::string> texts;
        for (const auto& text : entry) {
            // One bad text drops the whole list, as a gap would shift the offsets of the entries
            // after it. Refusing empty texts also keeps the starts strictly ascending.
            if (!text.is_string() || text.get_ref<const std::string&>().empty()) return;
            texts.push_back(text.get<std::string>());
        }
        spelled += texts.front();
        entries.push_back(std::move(texts));
    }
    // The pieces must join up to exactly the nickname, as 小 and 明 do for 小明; otherwise the offsets
    // would mark the wrong characters.
    if (spelled != nickname()) return;
    entries_ = std::move(entries);
}

const std::vector<std::vector<std::string>>& ZUNFriendModel::searchEntries() {
    readEntries();
    return entries_;
}

bool ZUNFriendModel::shouldPerformOriginalSearchForPinyinAt(std::size_t index) {
    const auto& entries = searchEntries();
    if (index >= entries.size()) return false;
    const auto& entry = entries[index];
    // True for a piece with one reading equal to itself, such as "Tom" read as "Tom".
    return entry.size() == 2 && entry[0] == entry[1];
}

const std::vector<NSUInteger>& ZUNFriendModel::pinyinSum() {
    // The sizes differ until the sums are made. The call to searchEntries also fills entries_,
    // which the loop reads. The pieces "Tom" and 明 give 0 and 3.
    if (pinyinSum_.size() != searchEntries().size()) {
        pinyinSum_.clear();
        NSUInteger offset = 0;
        for (const auto& entry : entries_) {
            pinyinSum_.push_back(offset);
            offset += utf16Length(entry.front());
        }
    }
    return pinyinSum_;
}

const ZUNFriendModel::SearchVariants& ZUNFriendModel::pinyinForSearch() {
    createSearchString();
    return pinyinForSearch_;
}

const ZUNFriendModel::SearchVariants& ZUNFriendModel::pinyinInitialForSearch() {
    createSearchString();
    return pinyinInitialForSearch_;
}

void ZUNFriendModel::createSearchString() {
    if (searchStringsMade_) return;
    searchStringsMade_ = true;
    const auto& entries = searchEntries();
    // The product of the reading counts, capped (counted so that it cannot
    // overflow however many entries there are).
    std::size_t count = 1;
    for (const auto& entry : entries) {
        // When the cap cuts in, the variants made are those that vary the earliest entries; later
        // ones may keep their first reading throughout.
        count *= entry.size() - 1;
        if (count >= maximumSearchStringCount()) {
            count = maximumSearchStringCount();
            break;
        }
    }
    for (std::size_t variant = 0; variant < count; ++variant) {
        // The variant number is read as digits, one per entry, with the number of readings as the
        // base. For entries with 2 and 3 readings there are 6 variants; number 3 gives choice 1
        // and rest 1, then choice 1 again, the second reading of both.
        std::size_t rest = variant;
        std::string full, initials;
        std::vector<NSUInteger> fullStarts, initialStarts;
        NSUInteger p = 0, q = 0;
        for (std::size_t k = 0; k < entries.size(); ++k) {
            const auto& entry = entries[k];
            const std::size_t readings = entry.size() - 1;
            const std::size_t choice = rest % readings;
            rest = (rest - choice) / readings;
            const std::string& reading = entry[choice + 1];
            fullStarts.push_back(p);
            initialStarts.push_back(q);
            full += reading;
            p += utf16Length(reading);
            // A piece that is its own reading goes into the initials whole, so that its letters
            // can be matched one by one: "Tom明" gives "Tomm" with starts 0 and 3.
            const std::string initial =
                shouldPerformOriginalSearchForPinyinAt(k) ? reading : friendModelFirstCharacter(reading);
            initials += initial;
            q += utf16Length(initial);
        }
        friendModelAddVariant(pinyinForSearch_, std::move(full), std::move(fullStarts));
        friendModelAddVariant(pinyinInitialForSearch_, std::move(initials), std::move(initialStarts));
    }
}
