#pragma once
// The bank file: data/audio/banks/<name>.json, read by AudioSystem::loadBank.
//
// {
//   "loadAtStart": false,          optional; true: the system loads the bank (no sample data) when created
//   "events": [{
//     "path": "event:/VO/L1/intro",  required, begins with "event:/", unique among loaded banks
//     "is3D": false,                 optional, default false
//     "minDistance": 1,              optional, default 1 (3D rolloff: full volume up to here)
//     "maxDistance": 20,             optional, default 20 (silent from here on); must not be below
//     minDistance "length": 0,                   optional, milliseconds, default 0 "sustain": 500, optional,
//     milliseconds: the timeline holds here until a cue "loop": false,                 optional: at the end
//     of the timeline it starts again from 0 "fadeOut": 0,                  optional, milliseconds: length of
//     a stop that allows fading "parameters": [{"name": "Speed", "min": 0, "max": 1, "default": 0}], optional
//     "markers": [{"name": "hit", "position": 250}],                           optional
//     "instruments": [                                                         optional
//       {"type": "sound", "name": "step", "start": 0, "length": 300},
//       {"type": "programmer", "name": "l1_intro", "start": 0}     name may be "" (the event's name is meant)
//     ]
//   }],
//   "snapshots": [{                  optional; the same keys as an event, with a "snapshot:/" path, plus
//     "path": "snapshot:/Pause",
//     "volume": 0.5                  optional, 0..1, default 1: factor on every event's volume while active
//   }],
//   "audioTable": [{                 optional: the recordings programmer instruments look up by key
//     "key": "l1_intro", "file": "vo/en/l1_intro.ogg", "length": 2400,   key and length required
//     "subsound": -1                 optional, default -1
//   }]
// }
//
// Times are whole milliseconds (non-negative integers). An event is one-shot when it has neither a sustain
// point nor a loop; a snapshot is never one-shot: it stays active until it is stopped. A key the format does
// not name, a missing required key or a value of the wrong kind fails the whole file, with the place
// ("events[2].instruments[0].start") in the message. Numbers must fit a float.

#include "engine/audio/AudioTypes.h"
#include "engine/audio/EventInstance.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::audio {

// One event or snapshot as the bank file gives it.
struct EventData {
    std::string path;
    bool snapshot = false;
    bool is3D = false;
    bool loop = false;
    int length = 0;
    float minDistance = 1;
    float maxDistance = 20;
    int sustain = -1;
    int fadeOut = 0;
    float snapshotVolume = 1;
    std::vector<ParameterDescription> parameters;
    std::vector<InstrumentDescription> instruments;
    std::vector<TimelineMarkerProperties> markers;

    bool oneShot() const { return !snapshot && !loop && sustain < 0; }
};

struct BankData {
    bool loadAtStart = false;
    std::vector<EventData> events; // events first, then snapshots
    std::vector<SoundInfo> audioTable;
};

// Reads a bank file (io::readJsonFile); on failure nullopt, with "<path>: line L, column C: ..." or
// "<path>: place: what is wrong" in `error`.
std::optional<BankData> readBank(const std::string& path, std::string* error);

} // namespace engine::audio
