#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "General/Base/HTTP/ZUNBaseModel.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSRange.h"

class ZUNUserInfoModel;

// One friend of the friend list ("friends" of GET "/friends/"), with the
// strings its search looks in.
//
// Mapping: "user" a user-info object; "pinyin" an array of entries, one per
// character (or run of characters that are not transliterated) of the
// nickname, each an array of texts: the entry's text as written in the
// nickname, then its readings; "initial" the section letter the server chose.
//
// Search strings, built together on the first search that asks for them and
// kept for the model's life. A variant picks one reading per entry; entry k
// with n(k) readings makes the variant number a mixed-radix number, first
// entry least significant, and at most maximumSearchStringCount() variants are
// built. Each variant maps to the offsets (UTF-16) at which every entry begins
// in it: the full string joins the chosen readings; the initials string joins
// each reading's first character, or the whole reading for a literal entry
// (one reading equal to its text, such as Latin letters or digits written
// unchanged). A later variant with an equal string replaces the earlier's
// offsets in place.
//
// A "pinyin" that cannot give valid nickname offsets (an entry without a
// reading, an empty text or reading, texts that do not spell the nickname)
// counts as no entries: then the nickname has one empty variant and only its
// own text is searched. One thread at a time: the lazy strings are not guarded.
class ZUNFriendModel : public ZUNBaseModel {
public:
    std::shared_ptr<ZUNUserInfoModel> user;  // "user"
    Json pinyin = Json::array();             // "pinyin", as sent
    std::string initial;                     // "initial"

    // Variant string and the offsets at which each entry begins in it
    // (ascending), in the order the variants were first made.
    using SearchVariants = std::vector<std::pair<std::string, std::vector<NSUInteger>>>;

    static constexpr std::size_t maximumSearchStringCount() { return 15; }

    // The nickname of the user ("" without one).
    std::string nickname() const;
    // The valid entries of "pinyin" (none when the record breaks the rules
    // above): text first, then readings.
    const std::vector<std::vector<std::string>>& searchEntries();
    // Where each entry's text begins in the nickname (UTF-16).
    const std::vector<NSUInteger>& pinyinSum();
    const SearchVariants& pinyinForSearch();
    const SearchVariants& pinyinInitialForSearch();
    // Whether the entry is literal; false for an index past the entries.
    bool shouldPerformOriginalSearchForPinyinAt(std::size_t index);

    static std::shared_ptr<ZUNFriendModel> modelFromJSON(const Json& dictionary, NSErrorPtr* error = nullptr);
    // The friends of an array, in order; elements that do not map are left
    // out; anything but an array gives none.
    static std::vector<std::shared_ptr<ZUNFriendModel>> modelsFromJSONArray(const Json& array);

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }

private:
    void readEntries();
    void createSearchString();

    bool entriesRead_ = false;
    bool searchStringsMade_ = false;
    std::vector<std::vector<std::string>> entries_;
    std::vector<NSUInteger> pinyinSum_;
    SearchVariants pinyinForSearch_;
    SearchVariants pinyinInitialForSearch_;
};
