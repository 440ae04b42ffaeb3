#include "Sections/Recruitment/Network/HRJSONResponseSerializer.h"

HRJSONResponseSerializer::HRJSONResponseSerializer() {
    setAcceptableContentTypes(std::set<std::string>{"application/json", "text/json", "text/javascript"});
}

std::shared_ptr<HRJSONResponseSerializer> HRJSONResponseSerializer::serializer() {
    return std::make_shared<HRJSONResponseSerializer>();
}
