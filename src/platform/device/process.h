#pragma once
// Starting another program without a shell. The program and every argument are passed as they
// are, one argument vector entry each, so no text from a mail or a configuration can turn into a
// second command, a redirection or an option of its own.
#include <filesystem>
#include <string>
#include <vector>

namespace lantern {

// The first executable file called `name` along $PATH; empty when there is none. A name with a
// '/' in it is not looked up.
std::filesystem::path findProgram(const std::string& name);

// Starts `program` with `args` (argv[0] is the program path) detached from us: we do not wait for
// it to end and it leaves no zombie behind. True once the program has really been executed.
bool launchDetached(const std::filesystem::path& program, const std::vector<std::string>& args);

// The running program's own file (from /proc/self/exe, links resolved); empty where the system
// cannot say.
std::filesystem::path executablePath();

// This process's resident set in bytes (what `ps` shows as RSS); 0 where the system cannot say.
long long residentBytes();

// Milliseconds since this process started (the kernel's start time, to its clock tick of usually
// 10 ms, so the figure errs long by up to a tick). Where that cannot be read: since this library
// was loaded.
long msSinceProcessStart();

}  // namespace lantern
