#include "engine/core/Log.h"

#include "engine/core/Assert.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

struct LogState {
    std::FILE* file = nullptr;
    bool echo = true;
    int frame = 0;
    // Live captures in creation order; each receives every line.
    std::vector<Log::Capture*> captures;
};

// Never destroyed: static destructors may still log while the program exits.
// Each line is flushed as it is written, so nothing is lost by leaving the file to the C runtime.
LogState& logState() {
    static LogState* const state = new LogState;
    return *state;
}

const char* levelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return "INFO";
    case LogLevel::Warning: return "WARNING";
    case LogLevel::Error: return "ERROR";
    }
    return "ERROR";
}

} // namespace

void Log::info(std::string_view message) { write(LogLevel::Info, message); }

void Log::warning(std::string_view message) { write(LogLevel::Warning, message); }

void Log::error(std::string_view message) { write(LogLevel::Error, message); }

void Log::write(LogLevel level, std::string_view message) {
    ENGINE_ASSERT_MAIN_THREAD();
    LogState& state = logState();
    std::string text = "[frame " + std::to_string(state.frame) + "] " + levelName(level) + ": ";
    text.append(message);
    text.push_back('\n');

    if (state.echo) std::fwrite(text.data(), 1, text.size(), stderr);
    if (state.file) {
        std::fwrite(text.data(), 1, text.size(), state.file);
        std::fflush(state.file);
    }
    for (Capture* capture : state.captures)
        capture->lines_.push_back(LogLine{level, state.frame, std::string(message)});
}

void Log::setFile(std::FILE* file) {
    LogState& state = logState();
    if (state.file) std::fclose(state.file);
    state.file = file;
}

void Log::setEcho(bool echo) {
    LogState& state = logState();
    state.echo = echo;
}

void Log::setFrame(int frame) {
    LogState& state = logState();
    state.frame = frame;
}

Log::Capture::Capture() {
    LogState& state = logState();
    state.captures.push_back(this);
}

Log::Capture::~Capture() {
    LogState& state = logState();
    // Captures usually end in reverse order, so the search from the back is short.
    const auto found = std::find(state.captures.rbegin(), state.captures.rend(), this);
    if (found != state.captures.rend()) state.captures.erase(std::next(found).base());
}

bool Log::Capture::contains(std::string_view text) const { return count(text) > 0; }

int Log::Capture::count(std::string_view text) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [text](const LogLine& line) {
        return line.message.find(text) != std::string::npos;
    }));
}

int Log::Capture::count(LogLevel level) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                          [level](const LogLine& line) { return line.level == level; }));
}

} // namespace engine
