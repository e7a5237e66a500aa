/*
 * Holds the one process-wide schedule, made on the first call to instance.
 */
#include "appcore/FrameSchedule.h"

namespace JX {

FrameSchedule& FrameSchedule::instance()
{
    static FrameSchedule schedule;
    return schedule;
}

} // namespace JX
