#include "Sections/Presents/Ranking/ZUNFlowLabelLayouter.h"

#include <map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "General/Controls/NSAttributedString+Height.h"
#include "General/StyleSheets/Areas/ZUNRankingListStyleSheet.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/NSMutableAttributedString.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSStringUnicode.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UILabel.h"
#include "Support/Layout/ConstraintBuilder.h"

void ZUNRemoteLayouter::layoutView(const std::shared_ptr<UIView>&, const Json&) {}

double ZUNRemoteLayouter::estimateHeightWithData(const Json&, double) const {
    return 44;
}

Json ZUNRemoteLayouter::stylerNamed(const std::string& name) const {
    if (!style_.is_object()) return nullptr;
    auto found = style_.find(name);
    return found == style_.end() ? Json() : *found;
}

namespace {

// A size name → (font when the class says "bold", font otherwise).
using FontPair = std::pair<std::shared_ptr<UIFont>, std::shared_ptr<UIFont>>;

struct RunTables {
    std::map<std::string, FontPair, std::less<>> sizes;
    std::map<std::string, std::shared_ptr<UIColor>, std::less<>> colors;
    // The attributes of every font and colour, made once: runs share them.
    std::map<std::pair<const UIFont*, const UIColor*>, std::shared_ptr<const NSAttributeDictionary>> attributes;
};

// Built once, from the shared base sheet of the moment of first use.
const RunTables& runTables() {
    static const RunTables tables = [] {
        RunTables t;
        const auto css = ZUNStyleSheet::currentStyleSheet();
        // The server's "bold": true selects the regular weight and false (or
        // no "bold") the bold one. The server's styles are written for this
        // reading, so the inversion is deliberate and must stay.
        t.sizes["tiny"] = {css->fontOfH6(), css->fontOfBoldH6()};
        t.sizes["small"] = {css->fontOfH4(), css->fontOfBoldH4()};
        t.sizes["medium"] = {css->fontOfH3(), css->fontOfBoldH3()};
        t.sizes["large"] = {css->fontOfH2(), css->fontOfBoldH2()};
        t.sizes["huge"] = {css->fontOfH1(), css->fontOfBoldH1()};
        t.sizes["default"] = {css->fontOfH4(), css->fontOfBoldH4()};
        t.colors["accent"] = css->colorOfBlueTint();
        t.colors["colored"] = css->colorOfRedTint();
        t.colors["contrasted"] = css->colorOfDarkerText();
        t.colors["medium"] = css->colorOfDarkText();
        t.colors["dim"] = css->colorOfLessDarkText();
        t.colors["default"] = css->colorOfDarkText();
        for (const auto& [sizeName, fonts] : t.sizes) {
            for (const auto& font : {fonts.first, fonts.second}) {
                for (const auto& [colorName, color] : t.colors) {
                    t.attributes[{font.get(), color.get()}] = std::make_shared<const NSAttributeDictionary>(
                        NSAttributeDictionary{{NSFontAttributeName, font}, {NSForegroundColorAttributeName, color}});
                }
            }
        }
        return t;
    }();
    return tables;
}

// The text of key when it is a string.
const std::string* runTextOf(const Json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get_ptr<const std::string*>() : nullptr;
}

std::optional<std::string_view> viewOf(const std::string* text) {
    return text ? std::optional<std::string_view>(*text) : std::nullopt;
}

// A run's class and text (each when it is a string), read in one pass over
// the run's object.
struct RunFields {
    std::optional<std::string_view> className, text;
};

RunFields runFieldsOf(const Json& run) {
    RunFields fields;
    for (const auto& [key, value] : run.get_ref<const Json::object_t&>()) {
        if (!value.is_string()) continue;
        if (key == std::string_view("class")) {
            fields.className = *value.get_ptr<const std::string*>();
        } else if (key == std::string_view("text")) {
            fields.text = *value.get_ptr<const std::string*>();
        }
    }
    return fields;
}

bool flagOf(const Json& object, const char* key) {
    if (!object.is_object()) return false;
    auto found = object.find(key);
    return found != object.end() && JsonNumber::boolValue(*found);
}

// UTF-16 code units of UTF-8 text (four-byte sequences take two); invalid
// bytes count as the platform's text conversion counts them.
NSUInteger utf16UnitsOf(std::string_view text) {
    NSUInteger units = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) == 0x80) continue;
        units += c >= 0xF0 ? 2 : 1;
    }
    return units;
}

CGFloat lineSpacing() {
    return ZUNRankingListStyleSheet::currentStyleSheet()->attributeLabelTopBottomMargin();
}

}  // namespace

std::shared_ptr<UIFont> ZUNFlowLabelLayouter::fontForStyle(const Json& classStyle) {
    const auto& sizes = runTables().sizes;
    const std::string* name = runTextOf(classStyle, "text-size");
    auto found = name ? sizes.find(*name) : sizes.end();
    if (found == sizes.end()) found = sizes.find("default");
    return flagOf(classStyle, "bold") ? found->second.first : found->second.second;
}

std::shared_ptr<UIColor> ZUNFlowLabelLayouter::colorForStyle(const Json& classStyle) {
    const auto& colors = runTables().colors;
    const std::string* name = runTextOf(classStyle, "text-color");
    auto found = name ? colors.find(*name) : colors.end();
    if (found == colors.end()) found = colors.find("default");
    return found->second;
}

ZUNFlowLabelLayouter::RunLook ZUNFlowLabelLayouter::lookOfClass(std::optional<std::string_view> name) const {
    if (looksVersion_ != styleVersion()) {
        looks_.clear();
        static const Json noStyle;
        noClassLook_ = {&runTables().attributes.at({fontForStyle(noStyle).get(), colorForStyle(noStyle).get()}), false};
        looksVersion_ = styleVersion();
    }
    if (!name) return noClassLook_;
    for (const auto& [known, look] : looks_) {
        if (known == *name) return look;
    }
    static const Json noStyle;
    const Json* classStyle = &noStyle;
    if (style().is_object()) {
        auto entry = style().find(*name);
        if (entry != style().end()) classStyle = &*entry;
    }
    const RunLook look{&runTables().attributes.at({fontForStyle(*classStyle).get(), colorForStyle(*classStyle).get()}),
                       flagOf(*classStyle, "margin_left")};
    looks_.emplace_back(std::string(*name), look);
    return look;
}

std::shared_ptr<NSMutableAttributedString> ZUNFlowLabelLayouter::stringWithData(const Json& line) const {
    auto text = std::make_shared<NSMutableAttributedString>();
    return fillTextWithData(*text, line) ? text : nullptr;
}

bool ZUNFlowLabelLayouter::fillTextWithData(NSMutableAttributedString& text, const Json& line) const {
    ZUN_ASSERT_MAIN_THREAD();
    if (!line.is_array()) return false;
    // The line's words in one text, then each run's attributes over its
    // stretch (a run with the attributes of the one before extends it). The
    // buffers are kept from line to line: a ranking measures thousands.
    struct Stretch {
        NSUInteger location;
        NSUInteger length;
        const std::shared_ptr<const NSAttributeDictionary>* attributes;
    };
    thread_local std::string words;
    thread_local std::u16string characters;
    thread_local std::vector<Stretch> stretches;
    thread_local std::vector<NSAttributedString::Run> runs;
    thread_local std::vector<RunFields> lineFields;
    // The runs' fields first, all of them: reading the server's data is
    // mostly waiting for memory, and reads of different runs overlap.
    lineFields.clear();
    for (const auto& run : line.get_ref<const Json::array_t&>()) {
        if (run.is_object()) lineFields.push_back(runFieldsOf(run));
    }
    words.clear();
    stretches.clear();
    NSUInteger length = 0;
    for (const RunFields& fields : lineFields) {
        const RunLook look = lookOfClass(fields.className);
        NSUInteger runLength = 0;
        if (look.marginLeft) {
            words += "   ";
            runLength += 3;
        }
        if (const auto runWords = fields.text) {
            words += *runWords;
            runLength += utf16UnitsOf(*runWords);
        }
        if (runLength == 0) continue;
        if (!stretches.empty() && stretches.back().attributes == look.attributes)
            stretches.back().length += runLength;
        else
            stretches.push_back({length, runLength, look.attributes});
        length += runLength;
    }
    characters.clear();
    appendUTF16FromUTF8(characters, words);
    if (characters.size() != length) {
        // Text that is not valid UTF-8 converts to another length: piece by
        // piece then, each run in its own attributes.
        text.setAttributedString(NSAttributedString());
        for (const auto& run : line) {
            if (!run.is_object()) continue;
            const RunLook look = lookOfClass(viewOf(runTextOf(run, "class")));
            if (look.marginLeft) text.appendAttributedString(NSAttributedString("   ", **look.attributes));
            if (const std::string* runWords = runTextOf(run, "text"))
                text.appendAttributedString(NSAttributedString(*runWords, **look.attributes));
        }
        return true;
    }
    // runs holds the runs of the text the time before: assigned over, the
    // dictionaries a line shares with them change no reference counts.
    runs.resize(stretches.size());
    for (size_t i = 0; i < stretches.size(); ++i) {
        runs[i].location = stretches[i].location;
        runs[i].attributes = *stretches[i].attributes;
    }
    text.setCharactersTakingSharedAttributeRuns(characters, runs);
    return true;
}

bool ZUNFlowLabelLayouter::applyTo(const std::shared_ptr<UIView>& view, const Json& line) const {
    auto label = std::dynamic_pointer_cast<UILabel>(view);
    if (!label) return false;
    label->setMinimumScaleFactor(0.6);
    label->setAttributedText(stringWithData(line));
    return true;
}

void ZUNFlowLabelLayouter::layoutView(const std::shared_ptr<UIView>& view, const Json& data) {
    if (!view) return;
    const std::size_t n = data.is_array() ? data.size() : 0;
    if (view->subviews().size() != n) {
        const auto before = view->subviews();
        for (std::size_t i = before.size(); i < n; ++i) view->addSubview(std::make_shared<UILabel>());
        for (std::size_t i = n; i < before.size(); ++i) before[i]->removeFromSuperview();
        const CGFloat spacing = lineSpacing();
        UIView* container = view.get();
        const auto lines = view->subviews();
        for (std::size_t i = 0; i < n; ++i) {
            UIView* previous = i == 0 ? nullptr : lines[i - 1].get();
            const bool last = i + 1 == n;
            ConstraintBuilder::remake(lines[i], [container, previous, last, spacing](ConstraintMaker& make) {
                make.leading().trailing().equalTo(container);
                if (previous)
                    make.top().equalTo(ViewAttribute::bottom(previous)).offset(spacing);
                else
                    make.top().equalTo(ViewAttribute::top(container));
                if (last) make.bottom().equalTo(ViewAttribute::bottom(container));
            });
        }
    }
    const auto lines = view->subviews();
    for (std::size_t i = 0; i < n && i < lines.size(); ++i) applyTo(lines[i], data[i]);
}

double ZUNFlowLabelLayouter::estimateHeightWithData(const Json& data, double width) const {
    if (!data.is_array() || data.empty()) return 0;
    double height = 0;
    for (const auto& line : data) {
        if (fillTextWithData(measured_, line)) height += zun_estimatedHeight(measured_, width, 1);
    }
    return height + static_cast<double>(data.size() - 1) * lineSpacing();
}
