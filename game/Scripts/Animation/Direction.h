#pragma once
// The facing of a character; stored as an integer in data.

namespace Veskal {

enum class Direction { Left = 0, Right = 1 };

} // namespace Veskal
