/*
 * Builds the JSON bodies of chat text messages, one for a share entry and one for plain text, as
 * compact single-line strings.
 */
#include "General/Web/Share/WrenletTextMessage+ZUNEntry.h"

#include <nlohmann/json.hpp>

#include "General/Web/Share/ZUNWrenletMessageEntryData.h"
#include "Support/Model/JSONAdapter.h"

std::string WrenletTextMessage_jsonTextWithEntryData(const std::shared_ptr<ZUNWrenletMessageEntryData>& entryData,
                                                     const Json& brief) {
    Json body = {{"type", "entry"}, {"text", ZUNShareBaseModel::validText(brief).value_or("")}};
    if (entryData) body["entry-data"] = JSONAdapter::JSONDictionaryFromModel(*entryData);
    // The replace handler swaps invalid UTF-8 for U+FFFD, where the default handler would make
    // dump throw.
    return body.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string WrenletTextMessage_jsonTextWithText(const std::string& text) {
    return Json{{"type", "text"}, {"text", text}}.dump(-1, ' ', false, Json::error_handler_t::replace);
}
