/*
 * Passes its own markers and lists to the base by reference; the right source comes last and so
 * lies in front.
 */
#include "XyPad3h.h"

namespace Gui
{
XyPad3h::XyPad3h()
{
    setMarkers ({ { head, headXSliders, headYSliders },
                  { sourceL, sourceLXSliders, sourceLYSliders },
                  { sourceR, sourceRXSliders, sourceRYSliders } },
                headAngleSliders);
}
} // namespace Gui
