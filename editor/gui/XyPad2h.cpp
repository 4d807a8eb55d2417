/*
 * Passes its own markers and lists to the base by reference, head first.
 */
#include "XyPad2h.h"

namespace Gui
{
XyPad2h::XyPad2h()
{
    setMarkers ({ { head, headXSliders, headYSliders }, { source, sourceXSliders, sourceYSliders } }, headAngleSliders);
}
} // namespace Gui
