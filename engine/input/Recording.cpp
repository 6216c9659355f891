/*
 * Builds input events and converts lists of them to and from the line-based recording text.
 * Parsing takes one line at a time: the frame number is read first, then the event's kind decides
 * which words follow, and a shared reader keeps the position and the first error. Formatting
 * writes the same words in the same order, so a change to one side's syntax needs the matching
 * change in the other. Parsing is all or nothing: one bad line empties the result.
 */
#include "engine/input/Recording.h"

#include "engine/data/FieldCodecs.h"
#include "engine/io/NumberText.h"

#include <nlohmann/json.hpp>

#include <array>

namespace engine::input {

// The factories fill only the fields their type uses and leave the rest at the InputEvent
// defaults. They check no ranges; for recordings, the parser does that.
InputEvent InputEvent::keyDown(KeyCode key) {
    InputEvent e;
    e.type = Type::KeyDown;
    e.key = key;
    return e;
}
InputEvent InputEvent::keyUp(KeyCode key) {
    InputEvent e;
    e.type = Type::KeyUp;
    e.key = key;
    return e;
}
InputEvent InputEvent::typed(std::string text) {
    InputEvent e;
    e.type = Type::Text;
    e.text = std::move(text);
    return e;
}
InputEvent InputEvent::mouseMove(Vector2 position) {
    InputEvent e;
    e.type = Type::MouseMove;
    e.position = position;
    return e;
}
InputEvent InputEvent::mouseDown(int button) {
    InputEvent e;
    e.type = Type::MouseDown;
    e.index = button;
    return e;
}
InputEvent InputEvent::mouseUp(int button) {
    InputEvent e;
    e.type = Type::MouseUp;
    e.index = button;
    return e;
}
InputEvent InputEvent::wheel(Vector2 delta) {
    InputEvent e;
    e.type = Type::Wheel;
    // The scroll amount travels in position, so for a Wheel event that field is a delta and not a
    // place on the screen.
    e.position = delta;
    return e;
}
InputEvent InputEvent::touch(int fingerId, TouchPhase phase, Vector2 position) {
    InputEvent e;
    e.type = Type::Touch;
    e.index = fingerId;
    e.phase = phase;
    e.position = position;
    return e;
}
InputEvent InputEvent::padConnect(int pad) {
    InputEvent e;
    e.type = Type::PadConnect;
    e.pad = pad;
    return e;
}
InputEvent InputEvent::padDisconnect(int pad) {
    InputEvent e;
    e.type = Type::PadDisconnect;
    e.pad = pad;
    return e;
}
InputEvent InputEvent::padButton(int pad, int button, bool down) {
    InputEvent e;
    // Press and release are separate event types, so the flag is not stored in the event itself.
    e.type = down ? Type::PadDown : Type::PadUp;
    e.pad = pad;
    e.index = button;
    return e;
}
InputEvent InputEvent::padAxis(int pad, int axis, float value) {
    InputEvent e;
    e.type = Type::PadAxis;
    e.pad = pad;
    e.index = axis;
    e.value = value;
    return e;
}
InputEvent InputEvent::pause(bool paused) {
    InputEvent e;
    e.type = Type::Pause;
    // Index serves as the flag here: 1 for paused, 0 for resumed. The formatter picks its word
    // from it, and focus events work the same way.
    e.index = paused ? 1 : 0;
    return e;
}

InputEvent InputEvent::focus(bool focused) {
    InputEvent e;
    e.type = Type::Focus;
    e.index = focused ? 1 : 0;
    return e;
}

InputEvent InputEvent::quit() {
    InputEvent e;
    e.type = Type::Quit;
    return e;
}

namespace {

// Indexed by the numeric value of TouchPhase when writing and cast back to it when reading, so the
// order must match the enum's.
constexpr std::array<const char*, 5> kPhaseNames = {"began", "moved", "stationary", "ended", "canceled"};

// Splits off the next space-separated word; empty at the end.
std::string_view nextWord(std::string_view& rest) {
    std::size_t b = rest.find_first_not_of(" \t");
    if (b == std::string_view::npos) {
        // Only blanks were left, so the rest is emptied too and later calls keep returning an
        // empty word.
        rest = {};
        return {};
    }
    rest.remove_prefix(b);
    std::size_t e = rest.find_first_of(" \t");
    std::string_view w = rest.substr(0, e);
    // The separator stays at the front of the rest and the next call skips it: "5 key down" yields
    // "5" and leaves " key down".
    rest = e == std::string_view::npos ? std::string_view{} : rest.substr(e);
    return w;
}

// Also accepts a carriage return, which nextWord would treat as part of a word.
bool restIsEmpty(std::string_view rest) { return rest.find_first_not_of(" \t\r") == std::string_view::npos; }

// A cursor over one line. Each typed read consumes one word and returns false with error set when
// the word does not fit, so reads can be chained with && and stop at the first failure. It holds
// only a view, so the text must outlive it.
class LineReader {
public:
    explicit LineReader(std::string_view rest) : rest_(rest) {}

    std::string_view word() { return nextWord(rest_); }
    std::string_view rest() const { return rest_; }
    bool integer(int lo, int hi, int& out, const char* what) {
        std::string_view w = word();
        auto n = io::parseInt(w);
        // The range is tested before the cast to int, so a number too large for the field is
        // reported and not cut down.
        if (!n || *n < lo || *n > hi)
            return fail(std::string(what) + " must be a whole number from " + std::to_string(lo) + " to " +
                        std::to_string(hi) + ", not '" + std::string(w) + "'");
        out = static_cast<int>(*n);
        return true;
    }
    bool number(float& out, const char* what) {
        std::string_view w = word();
        auto n = io::parseDouble(w);
        if (!n) return fail(std::string(what) + " must be a number, not '" + std::string(w) + "'");
        out = static_cast<float>(*n);
        return true;
    }
    // Takes whatever parseKey does, so a key may be written as a name in any case or as a decimal
    // code.
    bool key(KeyCode& out) {
        std::string_view w = word();
        auto k = parseKey(w);
        if (!k) return fail("unknown key '" + std::string(w) + "'");
        out = *k;
        return true;
    }
    // Returns false so that a caller can record the message and leave in one statement.
    bool fail(std::string message) {
        error = std::move(message);
        return false;
    }

    std::string error;

private:
    std::string_view rest_;
};

// Expects the frame number to have been read already. On failure e may be partly filled, and
// parseRecording then drops it.
bool parseEvent(LineReader& r, InputEvent& e) {
    const std::string_view kind = r.word();
    if (kind == "key") {
        const std::string_view dir = r.word();
        if (dir != "down" && dir != "up")
            return r.fail("key events are 'down' or 'up', not '" + std::string(dir) + "'");
        e.type = dir == "down" ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
        return r.key(e.key);
    }
    if (kind == "text") {
        // The string may contain spaces, so the whole remainder is taken instead of single words.
        // The reader does not move past it, which is why parseRecording skips its end-of-line
        // check for text.
        std::string_view raw = r.rest();
        std::size_t b = raw.find_first_not_of(" \t");
        std::size_t end = raw.find_last_not_of(" \t\r");
        // Must come before the substring below, whose start and length are only meaningful when
        // something other than blanks was found.
        if (b == std::string_view::npos) return r.fail("text needs a quoted string");
        // Parsing without exceptions yields a discarded value on bad JSON, which is not a string
        // and so fails the next test. That also catches extra words after the closing quote.
        nlohmann::json j = nlohmann::json::parse(raw.substr(b, end - b + 1), nullptr, false);
        if (!j.is_string()) return r.fail("text needs a quoted string");
        e.type = InputEvent::Type::Text;
        e.text = j.get<std::string>();
        return true;
    }
    if (kind == "mouse") {
        const std::string_view what = r.word();
        if (what == "move") {
            e.type = InputEvent::Type::MouseMove;
            return r.number(e.position.x, "x") && r.number(e.position.y, "y");
        }
        if (what == "down" || what == "up") {
            e.type = what == "down" ? InputEvent::Type::MouseDown : InputEvent::Type::MouseUp;
            // 0 to 6 matches the key codes Mouse0 to Mouse6.
            return r.integer(0, 6, e.index, "the mouse button");
        }
        return r.fail("mouse events are 'move', 'down' or 'up', not '" + std::string(what) + "'");
    }
    if (kind == "wheel") {
        e.type = InputEvent::Type::Wheel;
        return r.number(e.position.x, "dx") && r.number(e.position.y, "dy");
    }
    if (kind == "touch") {
        const std::string_view phase = r.word();
        // The position of the word in kPhaseNames becomes the phase: "ended" stops at p = 3, and
        // an unknown word runs to the array's size.
        std::size_t p = 0;
        while (p < kPhaseNames.size() && phase != kPhaseNames[p]) ++p;
        if (p == kPhaseNames.size()) return r.fail("unknown touch phase '" + std::string(phase) + "'");
        e.type = InputEvent::Type::Touch;
        e.phase = static_cast<TouchPhase>(p);
        // The limit leaves room for the finger ids made from SDL events, which are masked to 30
        // bits and so stay below 1 << 30.
        return r.integer(0, 1 << 30, e.index, "the finger id") && r.number(e.position.x, "x") &&
               r.number(e.position.y, "y");
    }
    if (kind == "pad") {
        const std::string_view what = r.word();
        if (what == "connect" || what == "disconnect") {
            e.type = what == "connect" ? InputEvent::Type::PadConnect : InputEvent::Type::PadDisconnect;
            return r.integer(0, gamepadRangeCount - 1, e.pad, "the pad");
        }
        if (what == "down" || what == "up") {
            e.type = what == "down" ? InputEvent::Type::PadDown : InputEvent::Type::PadUp;
            return r.integer(0, gamepadRangeCount - 1, e.pad, "the pad") &&
                   r.integer(0, gamepadButtonCount - 1, e.index, "the button");
        }
        if (what == "axis") {
            e.type = InputEvent::Type::PadAxis;
            return r.integer(0, gamepadRangeCount - 1, e.pad, "the pad") &&
                   r.integer(0, 7, e.index, "the axis") && r.number(e.value, "the value");
        }
        return r.fail("unknown pad event '" + std::string(what) + "'");
    }
    if (kind == "quit") {
        e.type = InputEvent::Type::Quit;
        return true;
    }
    if (kind == "app") {
        const std::string_view what = r.word();
        if (what == "pause" || what == "resume") {
            // Replaces the whole event through the factory, so the 1 or 0 in index is decided in
            // one place.
            e = InputEvent::pause(what == "pause");
            return true;
        }
        if (what == "focus" || what == "blur") {
            e = InputEvent::focus(what == "focus");
            return true;
        }
        return r.fail("unknown app event '" + std::string(what) + "'");
    }
    return r.fail("unknown event '" + std::string(kind) + "'");
}

std::string num(float v) { return io::formatFloatShortest(v); }

} // namespace

// Clears out first, so earlier contents are lost even when parsing fails. Empty text is a valid
// recording without events, and error is left alone on success.
bool parseRecording(std::string_view text, std::vector<RecordedEvent>& out, std::string& error) {
    out.clear();
    int lineNo = 0;
    // Starts at the lowest frame a line may carry, so the first event always passes the order
    // check.
    int lastFrame = 1;
    while (!text.empty()) {
        std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        // Counted before blank and comment lines are skipped, so the number in an error matches
        // what a text editor shows.
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // A copy is used to peek at the first word; the reader below still starts at the beginning
        // of the line.
        std::string_view probe = line;
        std::string_view first = nextWord(probe);
        if (first.empty() || first.front() == '#') continue;
        LineReader r(line);
        RecordedEvent ev;
        bool ok = r.integer(1, 1 << 30, ev.frame, "the frame") && parseEvent(r, ev.event);
        if (ok && ev.event.type != InputEvent::Type::Text && !restIsEmpty(r.rest()))
            ok = r.fail("unexpected '" + std::string(nextWord(probe = r.rest())) + "' at the end");
        // Equal frames are allowed and keep their order in the file. A line for frame 3 after one
        // for frame 5 is refused, so the list comes out sorted by frame without a sort.
        if (ok && ev.frame < lastFrame)
            ok = r.fail("frame " + std::to_string(ev.frame) + " comes after frame " +
                        std::to_string(lastFrame));
        if (!ok) {
            error = "line " + std::to_string(lineNo) + ": " + r.error;
            // Drops the events of the good lines before this one, so a caller never sees half a
            // recording.
            out.clear();
            return false;
        }
        lastFrame = ev.frame;
        out.push_back(std::move(ev));
    }
    return true;
}

std::string formatRecordedEvent(const RecordedEvent& r) {
    const InputEvent& e = r.event;
    std::string s = std::to_string(r.frame) + " ";
    // A code without a name is written as its decimal number, so the line still has a word in the
    // key's place.
    auto keyText = [](KeyCode k) {
        std::string n = keyName(k);
        return n.empty() ? std::to_string(static_cast<int>(k)) : n;
    };
    switch (e.type) {
    case InputEvent::Type::KeyDown: return s + "key down " + keyText(e.key);
    case InputEvent::Type::KeyUp: return s + "key up " + keyText(e.key);
    case InputEvent::Type::Text: {
        s += "text ";
        // Written as a JSON string because that is the form parseEvent reads back.
        data::appendJsonString(s, e.text);
        return s;
    }
    case InputEvent::Type::MouseMove: return s + "mouse move " + num(e.position.x) + " " + num(e.position.y);
    case InputEvent::Type::MouseDown: return s + "mouse down " + std::to_string(e.index);
    case InputEvent::Type::MouseUp: return s + "mouse up " + std::to_string(e.index);
    case InputEvent::Type::Wheel: return s + "wheel " + num(e.position.x) + " " + num(e.position.y);
    case InputEvent::Type::Touch:
        // The phase indexes the name table unchecked, so it must be one of the five listed there.
        return s + "touch " + kPhaseNames[static_cast<int>(e.phase)] + " " + std::to_string(e.index) + " " +
               num(e.position.x) + " " + num(e.position.y);
    case InputEvent::Type::PadConnect: return s + "pad connect " + std::to_string(e.pad);
    case InputEvent::Type::PadDisconnect: return s + "pad disconnect " + std::to_string(e.pad);
    case InputEvent::Type::PadDown:
        return s + "pad down " + std::to_string(e.pad) + " " + std::to_string(e.index);
    case InputEvent::Type::PadUp:
        return s + "pad up " + std::to_string(e.pad) + " " + std::to_string(e.index);
    case InputEvent::Type::PadAxis:
        return s + "pad axis " + std::to_string(e.pad) + " " + std::to_string(e.index) + " " + num(e.value);
    case InputEvent::Type::Quit: return s + "quit";
    case InputEvent::Type::Pause: return s + (e.index ? "app pause" : "app resume");
    case InputEvent::Type::Focus: return s + (e.index ? "app focus" : "app blur");
    }
    // Reached only for a type that no case handles; the result is then just the frame number and a
    // space.
    return s;
}

std::string formatRecording(const std::vector<RecordedEvent>& events) {
    std::string out;
    // The last line gets a newline as well, and an empty list gives empty text.
    for (const auto& e : events) out += formatRecordedEvent(e) + "\n";
    return out;
}

} // namespace engine::input
