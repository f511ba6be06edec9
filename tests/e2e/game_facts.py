"""The game's own numbers for the Python tests, the bench's scripts and the
tools: read from the C++ headers that define them, under the same names, so
none of them is stated twice.

    import game_facts
    game_facts.frameWidth, game_facts.lastLevel, game_facts.keySpace
"""

import os
import re

SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
HEADERS = (
    "records/shared_records.h",  # the frame's size, the key numbers
    "world/level_map.h",         # the world's size, the level count
    "world/motion.h",            # the start position
    "world/scene.h",             # the body's grey
    "shell/game_main.h",         # the pass length
)
# A named number at file level: `constexpr int frameWidth = 640; // pixels`.
CONSTANT = re.compile(r"^constexpr\s+[\w:]+\s+(\w+)\s*=\s*(-?\d+(?:\.\d+)?)f?\s*;", re.M)


def read_constants(path):
    """Name -> value of every plain numeric constexpr in a header."""
    with open(path) as f:
        text = f.read()
    return {name: float(value) if "." in value else int(value)
            for name, value in CONSTANT.findall(text)}


for _header in HEADERS:
    globals().update(read_constants(os.path.join(SOURCE_DIR, _header)))
