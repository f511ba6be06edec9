"""A game folder can hold anything. For each damaged Media folder in the
table, the real game in a real window must start, roll the body to the right,
open and close the overlay, end with status 0 on SIGTERM, and name each
unusable file on at most one line of its standard error.

Every fixture is a copy of the repository's Media made in a temporary folder
and then damaged. Level 1 of the copy is always replaced by a flat floor made
here, so that the body can roll right whatever the shipped level 1 looks
like, with a wall at its right edge; level 2 is empty but for the same
wall, so that a body that rolls on into it stays in view there. Keys and
buttons are held until their effect shows (or, for a click, until the game
has surely read it), since passes on a busy machine can be slow. Cases run
side by side, each game with an Xvfb of its own.

ZORVO_BAD_MEDIA_CASES (a regular expression) runs only the cases whose name
it matches; ZORVO_BAD_MEDIA_WORKERS sets how many run at once.
"""

import concurrent.futures
import functools
import os
import random
import re
import shutil
import struct
import sys
import tempfile
import time
import unittest
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bmp  # noqa: E402
import game_facts  # noqa: E402
import harness  # noqa: E402
from harness import Game, HarnessError  # noqa: E402

WORKERS = int(os.environ.get("ZORVO_BAD_MEDIA_WORKERS", "3"))
ONLY = os.environ.get("ZORVO_BAD_MEDIA_CASES", "")
SEED = 6                  # random bytes are the same on every run

STEP_TIMEOUT = 30         # seconds for any one thing to show in the window, on a busy machine
BODY_GREY = bytes((game_facts.bodyGrey,) * 3)  # the body's fill, exact in a 24-bit capture
BODY_MIN_PIXELS = 300     # a drawn body has about 1150 of them; a fading one fewer
SCAN_FROM_Y = 120         # pixels: rows above may hold the parked pointer
ROLL_PIXELS = 40          # how far right the body must roll
PARKED_POINTER = (600, 60)   # pixels: over the window, clear of every button
SAVE_BUTTON = (320, 215)     # pixels: "Save BMP screenshot" once the overlay is open
BUTTON_ROWS = (90, 240)      # pixels: where the open overlay's buttons are
FLOOR_PROBE = (5, 470)       # pixels: black when the flat level's floor is there

WORLD_WIDTH, WORLD_HEIGHT = game_facts.worldWidth, game_facts.worldHeight  # one per level image pixel
FLOOR_TOP = 200           # world units: first row of the flat level's floor
CEILING_BLOCK = (60, 20)  # world units: a block in the top-left corner, away from the body
RIGHT_WALL = 290          # world units: first column of the wall at the right edge
HUGE = (4000, 3000)       # pixels of the oversized level image
HUGE_GRID = 40            # pixels between the solid dots outside its world part
NOBODY = "65534"          # uid and gid of nobody and nogroup

KIT = ["Font.png", "Button.png", "TopBottomBorder.png", "Cursor.png"]
MUSIC = "Ethereal Winds.ogg"
SOUNDS = ["jump.ogg", "land.ogg", "settle.ogg"]
LANDING = "land.ogg"      # the body lands at the start, so its sound is loaded and played


def right_wall(x, y):
    return x >= RIGHT_WALL


def flat_level(x, y):
    """Floor across the bottom, a block under the top-left corner and a wall
    at the right edge: the body lands on the floor and rolls right to the
    wall."""
    return y >= FLOOR_TOP or (x < CEILING_BLOCK[0] and y < CEILING_BLOCK[1]) or right_wall(x, y)


def huge_level(x, y):
    # The world part as usual, and beyond it a sparse grid of solid pixels
    # that turns into thousands of rectangles.
    if x < WORLD_WIDTH and y < WORLD_HEIGHT:
        return flat_level(x, y)
    return x % HUGE_GRID == 0 and y % HUGE_GRID == 0


@functools.lru_cache(maxsize=None)
def huge_row_of_kind(y):
    return bytes(huge_level(x, y) for x in range(HUGE[0]))


def huge_row(y):
    # Rows below the world repeat, and 12 million calls of huge_level would
    # take a minute.
    return huge_row_of_kind(y if y < WORLD_HEIGHT else WORLD_HEIGHT + y % HUGE_GRID)


huge_level.row = huge_row


# --- damage ------------------------------------------------------------------

def rng_bytes(name, size):
    return random.Random("%d:%s" % (SEED, name)).randbytes(size)


def remove(path):
    os.remove(path)


def empty(path):
    open(path, "wb").close()


def truncate(path):
    size = os.path.getsize(path)
    with open(path, "r+b") as f:
        f.truncate(size // 2)


def truncate_to_headers(path):
    # An OGG whose Vorbis headers are intact but whose audio is gone: it
    # opens, then has nothing to play and loops at once. Header pages carry
    # granule position 0; the first page with another starts the audio.
    with open(path, "r+b") as f:
        data = f.read()
        for page in re.finditer(b"OggS", data):
            granule = int.from_bytes(data[page.start() + 6:page.start() + 14], "little")
            if granule != 0:
                f.truncate(page.start())
                return
        raise AssertionError("%s has no audio page" % path)


def random_bytes(path):
    size = os.path.getsize(path) if os.path.exists(path) else 4096
    with open(path, "wb") as f:
        f.write(rng_bytes(os.path.basename(path), max(size, 64)))


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")


def bmp_in_place(path):
    """Another format under the same name: a 24-bit BMP of the same size."""
    width, height = png_size(path) if path.endswith(".png") else (64, 64)
    bmp.write_bmp(path, width, height, 24, lambda x, y: (x // 8 + y // 8) % 2 == 0)


def tiny_png(path):
    """A valid PNG of a single opaque pixel: far smaller than any cell."""
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body)))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 1, 1, 8, 6, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(b"\x00\x80\x40\x20\xff")) + chunk(b"IEND", b""))


def level_image(bits, size=(WORLD_WIDTH, WORLD_HEIGHT), solid=flat_level):
    def write(path):
        bmp.write_bmp(path, size[0], size[1], bits, solid)
    return write


def zero_bit_bmp(path):
    # A header that claims 0 bits per pixel over a normal-looking body.
    body = bytes(WORLD_WIDTH * WORLD_HEIGHT)
    with open(path, "wb") as f:
        f.write(bmp.header(WORLD_WIDTH, WORLD_HEIGHT, 0, bmp.BI_RGB, len(body)) + body)


def text_file(path):
    with open(path, "w") as f:
        f.write("This is not music.\n" * 100)


# --- the table ------------------------------------------------------------------

class Case:
    """damage(media) changes the Media copy; `damaged` lists the unusable
    files (paths inside Media); `walls` is True when level 1's floor must be
    there, False when it must not; `says`, when given, is a regular expression
    that the whole of standard error must match."""

    def __init__(self, name, damage=None, damaged=(), env=None, walls=True,
                 screenshot=None, wrapper=None, after_start=None, work_mode=0o755, says=None):
        self.name = name
        self.damage = damage
        self.damaged = list(damaged)
        self.env = env
        self.walls = walls
        self.screenshot = screenshot  # None, "written" or "refused"
        self.wrapper = wrapper
        self.after_start = after_start  # called with the game once its window shows
        self.work_mode = work_mode  # of the working folder, for a game run by the wrapper
        self.says = says


def on(relative, change):
    def damage(media):
        change(os.path.join(media, relative))
    return damage


def whole(relative):
    def damage(media):
        shutil.rmtree(os.path.join(media, relative))
    return damage


def all_media_files(root):
    names = []
    for folder, _, files in os.walk(root):
        names += [os.path.relpath(os.path.join(folder, f), root) for f in files]
    return sorted(names)


def cases():
    every_file = ["Game/level%d.bmp" % n for n in range(1, 14)] + ["Game/" + MUSIC] + \
                 ["Game/" + f for f in SOUNDS] + ["Pavilux/" + f for f in KIT]
    table = [
        Case("intact", screenshot="written"),
        Case("media_missing", whole(""), every_file, walls=False),
        Case("kit_folder_missing", whole("Pavilux"), ["Pavilux/" + f for f in KIT]),
    ]
    kit_damage = [("missing", remove), ("empty", empty), ("truncated", truncate),
                  ("random", random_bytes), ("bmp_named_png", bmp_in_place),
                  ("1x1", tiny_png)]
    for image in KIT:
        for how, change in kit_damage:
            usable = how in ("bmp_named_png", "1x1")
            table.append(Case("kit_%s_%s" % (image.split(".")[0].lower(), how),
                              on("Pavilux/" + image, change),
                              [] if usable else ["Pavilux/" + image]))
    level = "Game/level1.bmp"
    for how, change in [("missing", remove), ("empty", empty), ("truncated", truncate),
                        ("random", random_bytes), ("zero_bits", zero_bit_bmp)]:
        table.append(Case("level_" + how, on(level, change), [level], walls=False))
    table.append(Case("level_1x1", on(level, level_image(8, (1, 1))), walls=False))
    table.append(Case("level_4000x3000", on(level, level_image(8, HUGE, huge_level))))
    for bits in (1, 4, 8, 16, 24, 32, "rle8", "rle4"):
        table.append(Case("level_depth_%s" % bits, on(level, level_image(bits))))
    music = "Game/" + MUSIC
    for how, change in [("missing", remove), ("empty", empty), ("truncated", truncate),
                        ("headers_only", truncate_to_headers), ("text", text_file),
                        ("bmp", bmp_in_place)]:
        unusable = how not in ("truncated", "headers_only")
        table.append(Case("music_" + how, on(music, change), [music] if unusable else []))
    landing = "Game/" + LANDING
    for how, change in [("missing", remove), ("empty", empty), ("truncated", truncate),
                        ("random", random_bytes)]:
        table.append(Case("landing_sound_" + how, on(landing, change),
                          [landing] if how != "truncated" else []))
    # Classic SDL starts without it; sdl12-compat refuses SDL_Init as a whole.
    table.append(Case("no_audio_device", env={"SDL_AUDIODRIVER": "no-such-audio-driver"},
                      says=r"zorvo: no sound: [^\n]+\n"))
    # Root writes through any permission bit, so the game runs as nobody in a
    # folder that nobody may not write to.
    as_nobody = ["setpriv", "--reuid=" + NOBODY, "--regid=" + NOBODY, "--clear-groups", "--"]
    table.append(Case("folder_not_writable", screenshot="refused", wrapper=as_nobody))
    # The same game and clicks where nobody may write: the screenshot comes.
    table.append(Case("folder_writable_by_nobody", screenshot="written", wrapper=as_nobody,
                      work_mode=0o777))
    # A folder removed under the running game: creating a file in it fails
    # for everyone, root included; so does loading any later level.
    table.append(Case("folder_deleted", damaged=["Game/level2.bmp"], screenshot="refused",
                      after_start=lambda game: shutil.rmtree(game.workdir)))
    if ONLY:
        table = [c for c in table if re.search(ONLY, c.name)]
    return table


# --- one case -------------------------------------------------------------------

def body_box(shot):
    """(left, right, pixel count) of the body's grey fill below SCAN_FROM_Y,
    or None when fewer than BODY_MIN_PIXELS show."""
    width = shot.width * 3
    left = right = None
    count = 0
    for y in range(SCAN_FROM_Y, shot.height):
        row = shot.data[y * width:(y + 1) * width]
        i = row.find(BODY_GREY)
        while i != -1:
            if i % 3 == 0:
                x = i // 3
                count += 1
                left = x if left is None else min(left, x)
                right = x if right is None else max(right, x)
            i = row.find(BODY_GREY, i + 1)
    return (left, right, count) if count >= BODY_MIN_PIXELS else None


def build_folder(case, scratch):
    """Makes the case's working folder; returns it with the binary and the
    environment to run the game with."""
    work = os.path.join(scratch, "work")
    media = os.path.join(work, "Media")
    shutil.copytree(os.path.join(harness.SOURCE_DIR, "Media"), media)
    os.makedirs(os.path.join(media, "Game"), exist_ok=True)
    level_image(8)(os.path.join(media, "Game", "level1.bmp"))
    level_image(8, solid=right_wall)(os.path.join(media, "Game", "level2.bmp"))
    if case.damage:
        case.damage(media)
    if not case.wrapper:
        return work, harness.BINARY, case.env
    # The unprivileged game may not reach into the checkout, whose parents
    # can be closed to others: it gets its own copy of everything it reads.
    env = dict(case.env or {})
    binary = shutil.copy(harness.BINARY, os.path.join(scratch, "zorvo"))
    leaks = os.environ.get("LSAN_OPTIONS", "")
    found = re.search(r"suppressions=([^:]+)", leaks)
    if found:
        copy = shutil.copy(found.group(1), os.path.join(scratch, "lsan.supp"))
        env["LSAN_OPTIONS"] = leaks.replace(found.group(0), "suppressions=" + copy)
    # Readable and enterable by nobody, writable by root alone.
    for root, folders, files in os.walk(scratch):
        os.chmod(root, 0o755)
        for name in files:
            os.chmod(os.path.join(root, name), 0o755 if name == "zorvo" else 0o644)
    os.chmod(work, case.work_mode)
    return work, binary, env


def lines_naming(text, relative):
    name = os.path.basename(relative)
    pattern = re.compile(r"(^|[/\s\"'])" + re.escape(name) + r"($|[\s\"':,.;)])")
    return [line for line in text.splitlines() if pattern.search(line)]


def check_stderr(case, text, known):
    problems = []
    if case.says and not re.fullmatch(case.says, text):
        problems.append("standard error is not /%s/" % case.says)
    for relative in case.damaged:
        named = lines_naming(text, relative)
        if len(named) > 1:
            problems.append("%d lines name %s" % (len(named), relative))
    for relative in known:
        if relative not in case.damaged and lines_naming(text, relative):
            problems.append("a usable file is named: %s" % relative)
    return problems


def play(game, case):
    """The steps every case goes through; raises on the first that fails."""
    game.wait_for_window(STEP_TIMEOUT)
    game.mouse_move(*PARKED_POINTER)
    if case.after_start:
        case.after_start(game)
    first = game.wait_for_picture(body_box, STEP_TIMEOUT, "the body drawn")

    if case.walls is not None:
        floor = first.pixel(*FLOOR_PROBE) == (0, 0, 0)
        if floor != case.walls:
            raise AssertionError("level 1's floor is %s" % ("there" if floor else "missing"))

    start = body_box(first)[0]
    game.key_down("Right")
    try:
        game.wait_for_picture(lambda shot: (body_box(shot) or (0, 0))[0] > start + ROLL_PIXELS,
                              STEP_TIMEOUT, "the body %d pixels right" % ROLL_PIXELS)
    finally:
        game.key_up("Right")

    # The body's fading out is what shows the overlay, so it must be in view.
    game.wait_for_picture(body_box, STEP_TIMEOUT, "the body after rolling")
    # From its first pass the overlay blends the frozen frame with the
    # backdrop, so the body's exact grey is gone.
    hold_until(game, "Escape", lambda shot: body_box(shot) is None, "the overlay over the game")
    if case.screenshot:
        save_screenshot(game)
    hold_until(game, "Escape", body_box, "the game after the overlay")

    if not game.is_running():
        raise AssertionError("the game ended with status %s" % game.exit_status)
    status = game.terminate()
    if status != 0:
        raise AssertionError("SIGTERM gave status %s" % status)
    if case.screenshot:
        check_screenshot(game, case)


def hold_until(game, key, predicate, what):
    game.key_down(key)
    try:
        game.wait_for_picture(predicate, STEP_TIMEOUT, what)
    finally:
        game.key_up(key)


def save_screenshot(game):
    # The buttons stand still once the overlay is fully open.
    game.wait_for_still_picture(
        lambda shot: shot.data[BUTTON_ROWS[0] * shot.width * 3:BUTTON_ROWS[1] * shot.width * 3],
        STEP_TIMEOUT, "the overlay's buttons in place")
    game.mouse_move(*SAVE_BUTTON)
    game.mouse_down()
    try:
        game.wait_passes(timeout=STEP_TIMEOUT)
    finally:
        game.mouse_up()
    game.mouse_move(*PARKED_POINTER)


def check_screenshot(game, case):
    if case.screenshot == "refused":
        left = os.listdir(game.workdir) if os.path.isdir(game.workdir) else []
        shots = [f for f in left if f.startswith("screenshot")]
        if shots:
            raise AssertionError("screenshots written where none can be: %s" % shots)
        return
    shots = sorted(f for f in os.listdir(game.workdir) if f.startswith("screenshot"))
    if shots != ["screenshot1.bmp"]:
        raise AssertionError("expected screenshot1.bmp, found %s" % shots)
    info = bmp.read_bmp_info(os.path.join(game.workdir, shots[0]))
    if (info.width, info.height) != (game_facts.frameWidth, game_facts.frameHeight):
        raise AssertionError("screenshot of %d x %d" % (info.width, info.height))


def run_case(case, known):
    """Runs one case; returns (seconds, problems, stderr text)."""
    began = time.monotonic()
    scratch = tempfile.mkdtemp(prefix="zorvo-media-")
    problems = []
    text = ""
    try:
        work, binary, env = build_folder(case, scratch)
        with Game(binary=binary, workdir=work, env=env, wrapper=case.wrapper) as game:
            try:
                play(game, case)
            except (AssertionError, HarnessError) as e:
                problems.append(str(e))
            text = game.stderr_text()
        problems += check_stderr(case, text, known)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    return time.monotonic() - began, problems, text


class BadMediaTest(unittest.TestCase):
    def test_every_damaged_folder_still_plays(self):
        table = cases()
        self.assertTrue(table, "no case matches %r" % ONLY)
        known = all_media_files(os.path.join(harness.SOURCE_DIR, "Media"))
        began = time.monotonic()
        with concurrent.futures.ThreadPoolExecutor(WORKERS) as pool:
            results = list(pool.map(lambda c: run_case(c, known), table))
        print("\n%d cases in %.1f s with %d at once" % (len(table), time.monotonic() - began, WORKERS))
        for case, (seconds, problems, text) in zip(table, results):
            said = [line for line in text.splitlines() if line.strip()]
            print("  %-24s %5.1f s  %s; %d line(s) on stderr%s"
                  % (case.name, seconds, "; ".join(problems) or "ok", len(said),
                     ": " + " | ".join(said) if said else ""))
            with self.subTest(case.name):
                self.assertFalse(problems, "\n".join(problems) + "\nstderr:\n" + text)


if __name__ == "__main__":
    harness.main()
