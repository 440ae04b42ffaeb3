#pragma once
#include <functional>
#include <string>

// The analytics library's lines in the system log (standard error here):
// "(gaugewell) <file> [L<line>] <operation> <message>". Secrets (keys, user
// data of the records) never go into a message.
void DALogLine(const char* file, int line, const char* function, const std::string& message);

// Tests and the app host may watch the lines; an empty sink restores the
// default (standard error only).
void DALogSetSink(std::function<void(const std::string&)> sink);

#define DALOG(message) DALogLine(__FILE__, __LINE__, __func__, (message))
