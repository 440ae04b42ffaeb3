#include "AppHost/AppHostCommands.h"

#include <time.h>

#include <chrono>
#include <istream>
#include <ostream>
#include <sstream>
#include <stdexcept>

void AppHostCommands::add(const std::string& name, const std::string& usage, Handler handler) {
    commands_[name] = Entry{usage, std::move(handler), false};
}

void AppHostCommands::addTakingRestOfLine(const std::string& name, const std::string& usage, Handler handler) {
    commands_[name] = Entry{usage, std::move(handler), true};
}

namespace {
std::string commandsRestOfLine(const std::string& line) {
    const char* const blanks = " \t\r";
    const size_t nameStart = line.find_first_not_of(blanks);
    const size_t nameEnd = line.find_first_of(blanks, nameStart);
    if (nameEnd == std::string::npos) return {};
    const size_t restStart = line.find_first_not_of(blanks, nameEnd);
    if (restStart == std::string::npos) return {};
    const size_t restEnd = line.find_last_not_of(blanks);
    return line.substr(restStart, restEnd - restStart + 1);
}
}  // namespace

namespace {
double commandsThreadCPUSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}
}  // namespace

std::vector<std::string> AppHostCommands::split(const std::string& line) {
    std::vector<std::string> words;
    std::string current;
    bool quoted = false, inWord = false;
    for (char c : line) {
        if (quoted) {
            if (c == '"')
                quoted = false;
            else
                current += c;
        } else if (c == '"') {
            quoted = inWord = true;
        } else if (c == '#' && !inWord) {
            break;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            if (inWord) words.push_back(current), current.clear(), inWord = false;
        } else {
            current += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(current);
    return words;
}

AppHostCommands::Result AppHostCommands::execute(const std::string& line) {
    auto words = split(line);
    if (words.empty()) return {};
    const std::string name = words.front();
    words.erase(words.begin());
    auto it = commands_.find(name);
    if (it == commands_.end()) return {false, false, "unknown command \"" + name + "\" (try \"help\")"};
    if (it->second.restOfLine) {
        words.clear();
        if (std::string rest = commandsRestOfLine(line); !rest.empty()) words.push_back(std::move(rest));
    }
    try {
        return it->second.handler(words);
    } catch (const std::invalid_argument& e) {
        return {false, false, name + ": " + e.what() + " (usage: " + it->second.usage + ")"};
    } catch (const std::exception& e) {
        return {false, false, e.what()};
    }
}

bool AppHostCommands::run(std::istream& in, std::ostream& out, bool stopOnError) {
    bool allOk = true;
    std::string line;
    while (std::getline(in, line)) {
        ++linesRead_;
        if (split(line).empty()) continue;
        out << "> " << line << "\n";
        const double cpuBefore = timing_ ? commandsThreadCPUSeconds() : 0;
        const auto wallBefore = std::chrono::steady_clock::now();
        const Result result = execute(line);
        if (timing_) {
            timing_(linesRead_, line, commandsThreadCPUSeconds() - cpuBefore,
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count());
        }
        if (!result.ok) {
            out << "error: line " << linesRead_ << ": " << result.message << "\n";
        } else if (!result.message.empty()) {
            out << result.message << "\n";
        }
        out.flush();
        if (!result.ok) {
            allOk = false;
            if (stopOnError) break;
        }
        if (result.quit) break;
    }
    return allOk;
}

std::string AppHostCommands::help() const {
    std::ostringstream text;
    for (const auto& [name, entry] : commands_) text << "  " << entry.usage << "\n";
    return text.str();
}
