#pragma once
// The json value's class templates are compiled once, in JsonTemplates.cpp,
// and not again in every source that uses them: that code was the largest share
// of most units' compile time. The shared precompiled header includes this
// file, so every unit sees the declarations below; a unit compiled without it
// instantiates what it uses itself, which is still correct.
#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

// The input adapters of the parser instantiated here are the ones the app
// parses from: text, text iterators, byte buffers and streams. The mutable
// iterator is left out: its converting constructor from the const iterator
// cannot be instantiated, so only the units that use it compile it.
#define ZUN_JSON_TEMPLATES(KEYWORD)                                                                                \
    KEYWORD class nlohmann::basic_json<>;                                                                          \
    KEYWORD class std::vector<nlohmann::json>;                                                                     \
    KEYWORD class std::map<std::string, nlohmann::json, nlohmann::json::object_comparator_t>;                      \
    KEYWORD class nlohmann::detail::iter_impl<const nlohmann::json>;                                               \
    KEYWORD class nlohmann::detail::serializer<nlohmann::json>;                                                    \
    KEYWORD class nlohmann::detail::json_sax_dom_parser<nlohmann::json>;                                           \
    KEYWORD class nlohmann::detail::json_sax_dom_callback_parser<nlohmann::json>;                                  \
    KEYWORD class nlohmann::detail::lexer<nlohmann::json, nlohmann::detail::iterator_input_adapter<const char*>>;  \
    KEYWORD class nlohmann::detail::parser<nlohmann::json, nlohmann::detail::iterator_input_adapter<const char*>>; \
    KEYWORD class nlohmann::detail::lexer<nlohmann::json,                                                          \
                                          nlohmann::detail::iterator_input_adapter<std::string::const_iterator>>;  \
    KEYWORD class nlohmann::detail::parser<nlohmann::json,                                                         \
                                           nlohmann::detail::iterator_input_adapter<std::string::const_iterator>>; \
    KEYWORD class nlohmann::detail::lexer<                                                                         \
        nlohmann::json, nlohmann::detail::iterator_input_adapter<std::vector<unsigned char>::const_iterator>>;     \
    KEYWORD class nlohmann::detail::parser<                                                                        \
        nlohmann::json, nlohmann::detail::iterator_input_adapter<std::vector<unsigned char>::const_iterator>>;     \
    KEYWORD class nlohmann::detail::lexer<nlohmann::json, nlohmann::detail::input_stream_adapter>;                 \
    KEYWORD class nlohmann::detail::parser<nlohmann::json, nlohmann::detail::input_stream_adapter>;

ZUN_JSON_TEMPLATES(extern template)
