#include "Sections/MySpace/Location/ZUNDistrictsFile.h"

#include <utility>

#include "Platform/Foundation/NSFileManager.h"
#include "Platform/Foundation/NSJSONSerialization.h"

namespace ZUNDistrictsFile {

std::optional<Json> provincesFromData(std::string_view data) {
    auto object = NSJSONSerialization::JSONObjectWithData(data);
    if (!object || !object->is_object()) return std::nullopt;
    auto it = object->find("provinces");
    if (it == object->end() || !it->is_array()) return std::nullopt;
    return std::move(*it);
}

std::optional<Json> provincesFromFile(const std::string& staticFilesFolder) {
    const auto data = dataWithContentsOfFile(staticFilesFolder + "/" + kRelativePath);
    if (!data) return std::nullopt;
    return provincesFromData(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()));
}

std::optional<std::string> nameOfEntry(const Json& entry) {
    if (entry.is_string()) return entry.get<std::string>();
    if (!entry.is_object()) return std::nullopt;
    const auto it = entry.find("name");
    if (it == entry.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

Json childrenOfEntry(const Json& entry, const char* key) {
    if (!entry.is_object()) return Json::array();
    const auto it = entry.find(key);
    if (it == entry.end() || !it->is_array()) return Json::array();
    return *it;
}

bool isLeafEntry(const Json& entry) {
    if (!entry.is_object()) return true;
    const auto it = entry.find("districts");
    return it == entry.end() || !it->is_array() || it->empty();
}

std::vector<Json> pickerSections(const std::string& staticFilesFolder, const std::vector<std::string>& regionNames) {
    std::vector<Json> sections;
    sections.push_back(Json::array({Json::object()}));
    auto provinces = provincesFromFile(staticFilesFolder);
    if (!provinces) return sections;
    if (!regionNames.empty()) {
        for (std::size_t i = 0; i < provinces->size(); ++i) {
            if (nameOfEntry((*provinces)[i]) == std::optional<std::string>(regionNames.front())) {
                std::swap((*provinces)[0], (*provinces)[i]);
                break;
            }
        }
    }
    sections.push_back(std::move(*provinces));
    sections.push_back(Json::array({Json{{"name", "海外地区"}}}));
    return sections;
}

}  // namespace ZUNDistrictsFile
