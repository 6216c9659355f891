#include "game/Porting/Scripts/Input/VirtualJoystick.h"

namespace Porting {

ENGINE_REGISTER(VirtualJoystick)

} // namespace Porting
