// PNG files written byte for byte the same on every run.
#ifndef TOOLS_ART_PNG_FILE_H
#define TOOLS_ART_PNG_FILE_H

#include <string>

#include "canvas.h"

// Writes the canvas as 8-bit RGBA, or RGB when alpha is false; false on failure.
bool writePng(const std::string &path, const Canvas &c, bool alpha);

#endif
