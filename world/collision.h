// Pushing the player's circle out of the level's walls.
#ifndef WORLD_COLLISION_H
#define WORLD_COLLISION_H

// One pass over levelGeometry in slot order; moves playerBody.x and .y only.
void resolveCollisions(float radius);

#endif
