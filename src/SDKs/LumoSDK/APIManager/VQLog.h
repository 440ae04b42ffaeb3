#pragma once
#include <functional>
#include <string>

// The messenger SDK's console lines (standard error). Tests may watch them;
// an empty sink restores standard error only.
void VQLog(const std::string& line);
void VQLogSetSink(std::function<void(const std::string&)> sink);
