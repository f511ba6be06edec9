// The text form of a level: 60 lines of 80 characters, '#' a wall and '.' open,
// each character a 4 x 4 block of world units; lines starting with ';' are notes.
#ifndef TOOLS_LEVELS_LEVEL_TEXT_H
#define TOOLS_LEVELS_LEVEL_TEXT_H

#include <istream>
#include <string>
#include <vector>

constexpr int levelTextColumns = 80; // characters per map line
constexpr int levelTextRows = 60;    // map lines per level
constexpr int levelTextBlock = 4;    // world units per character, both ways
constexpr char levelTextWall = '#';
constexpr char levelTextOpen = '.';
constexpr char levelTextNote = ';';

// One entry per character, row after row; true where the map has a wall.
using LevelText = std::vector<bool>;

// Reads a whole map; on failure returns false with "line: reason" in error.
inline bool parseLevelText(std::istream &in, LevelText &map, std::string &error)
{
    map.assign(static_cast<size_t>(levelTextColumns) * levelTextRows, false);
    std::string line;
    int row = 0;
    int lineNumber = 0;

    while (std::getline(in, line))
    {
        lineNumber++;
        // Maps saved by Windows editors keep working.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == levelTextNote)
            continue;
        if (row == levelTextRows || line.size() != static_cast<size_t>(levelTextColumns))
        {
            error = std::to_string(lineNumber) + ": expected " + std::to_string(levelTextRows) +
                    " map lines of " + std::to_string(levelTextColumns) + " characters";
            return false;
        }
        for (int column = 0; column < levelTextColumns; column++)
        {
            char c = line[column];
            if (c != levelTextWall && c != levelTextOpen)
            {
                error = std::to_string(lineNumber) + ":" + std::to_string(column + 1) +
                        ": '" + std::string(1, c) + "' is neither '#' nor '.'";
                return false;
            }
            map[static_cast<size_t>(row) * levelTextColumns + column] = c == levelTextWall;
        }
        row++;
    }
    if (row != levelTextRows)
    {
        error = std::to_string(lineNumber) + ": " + std::to_string(row) + " map lines, expected " +
                std::to_string(levelTextRows);
        return false;
    }
    return true;
}

// Whether the world unit (x, y) of a parsed map is a wall.
inline bool levelTextWallAt(const LevelText &map, int x, int y)
{
    return map[static_cast<size_t>(y / levelTextBlock) * levelTextColumns + x / levelTextBlock];
}

#endif
