// The roll and jump inputs as the body's motion reads them.
#ifndef WORLD_STEERING_H
#define WORLD_STEERING_H

// The roll and jump inputs down in this pass, each from its keys, pad
// buttons and, for a roll, the pad's direction: all that updatePlayer reads.
struct SteeringInputs
{
    bool rollLeft;
    bool rollRight;
    bool jump; // down, whether or not the body stands to take it
};
SteeringInputs steeringInputs();
// Any roll or jump input down: the player is steering the body.
bool anySteeringDown();

#endif
