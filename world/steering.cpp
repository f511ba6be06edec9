// The steering inputs, read through the bindings table.
#include "world/steering.h"

#include "records/bindings.h"

SteeringInputs steeringInputs()
{
    return {actionDown(RollLeft), actionDown(RollRight), actionDown(Jump)};
}

bool anySteeringDown()
{
    SteeringInputs held = steeringInputs();
    return held.rollLeft || held.rollRight || held.jump;
}
