#pragma once
// The engine log: info, warning and error lines, each with the frame number, written to standard
// error and to the log file. Tests capture lines with Log::Capture.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    int frame;
    std::string message;
};

class Log {
public:
    static void info(std::string_view message);
    static void warning(std::string_view message);
    static void error(std::string_view message);
    static void write(LogLevel level, std::string_view message);

    // Sends every further line to this open file as well and takes it over; null closes the one
    // before. io::openLogFile opens one by path.
    static void setFile(std::FILE* file);
    // Turns the copy on standard error on or off (on by default).
    static void setEcho(bool echo);
    // The frame number stamped on new lines; the engine sets it each frame.
    static void setFrame(int frame);

    // Collects every line written while it lives (captures nest).
    class Capture {
    public:
        Capture();
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;

        const std::vector<LogLine>& lines() const { return lines_; }
        // True when some line contains the text.
        bool contains(std::string_view text) const;
        // How many lines contain the text.
        int count(std::string_view text) const;
        // How many lines have this level.
        int count(LogLevel level) const;
        void clear() { lines_.clear(); }

    private:
        friend class Log;
        std::vector<LogLine> lines_;
    };
};

} // namespace engine
