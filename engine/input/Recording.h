#pragma once
// Input recordings: a text file of frame-numbered events, one per line. Frame 1 is the first input
// step after the replay (or the recording) started; frames never decrease. Blank lines and lines
// starting with '#' are ignored. Keys are names of the key-code table or decimal codes.
//
//   <frame> key down|up <key>
//   <frame> text "<JSON string>"
//   <frame> mouse move <x> <y>              screen pixels, origin bottom left
//   <frame> mouse down|up <button>          0..6
//   <frame> wheel <dx> <dy>
//   <frame> touch began|moved|stationary|ended|canceled <finger> <x> <y>
//   <frame> pad connect|disconnect <pad>    pad 0..7
//   <frame> pad down|up <pad> <button>      button 0..19
//   <frame> pad axis <pad> <axis> <value>   axis 0..7, value -1..1
//   <frame> quit
//   <frame> app pause|resume                 the application went to the background, or came back
//   <frame> app focus|blur                   the window gained or lost the focus

#include "engine/input/InputEvent.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine::input {

struct RecordedEvent {
    int frame = 0;
    InputEvent event;
};

// Parses a recording; false with `error` naming the line ("line 3: ...") when any line is bad.
bool parseRecording(std::string_view text, std::vector<RecordedEvent>& out, std::string& error);
// One event as its line (with the frame, without the newline).
std::string formatRecordedEvent(const RecordedEvent& event);
// A whole recording, one line per event, each ending in a newline.
std::string formatRecording(const std::vector<RecordedEvent>& events);

} // namespace engine::input
