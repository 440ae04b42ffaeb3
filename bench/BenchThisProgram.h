#pragma once
// This benchmark program run again as a new process (a start measured from a
// fresh process, a first drawn step): its standard output read to the end.
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

// Runs this program with the arguments; its standard output in output.
// Answers whether it ran and exited with status 0.
inline bool benchRunThisProgram(const std::vector<std::string>& arguments, std::string& output) {
    int out[2];
    if (pipe(out) != 0) return false;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<char*> argv{const_cast<char*>(self.c_str())};
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        close(out[0]);
        close(out[1]);
        return false;
    }
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execv(self.c_str(), argv.data());
        _exit(127);
    }
    close(out[1]);
    output.clear();
    char buffer[256];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) output.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
