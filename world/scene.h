// Drawing the game world: background, story, player and walls.
#ifndef WORLD_SCENE_H
#define WORLD_SCENE_H

// Repaints the whole of screen from levelGeometry and playerBody.
void drawScene();

// World units to screen pixels: doubled, then truncated toward zero.
int worldToScreen(float v);

#endif
