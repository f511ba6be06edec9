"""One real-window session of the game under valgrind's memcheck: start, roll
right through two levels, open the overlay, click "Save BMP screenshot",
resume, open it again and leave by "Exit". scripts/memcheck builds the game
and runs this; the session passes when every step was seen on the screen and
the game ended with status 0, which valgrind turns into 99 on any error.

    memcheck_session.py --binary ZORVO --source-dir REPO --log VALGRIND_LOG
                        [--suppressions FILE] [--artifacts DIR] [--valgrind-arg ARG]

The game runs many times slower under valgrind, so every press and click
is held until its effect shows, and every wait is a generous poll.
"""

import argparse
import os
import re
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "e2e"))
import bmp  # noqa: E402
import game_facts  # noqa: E402
import harness  # noqa: E402
from harness import Game, HarnessError, wait_until  # noqa: E402

START_TIMEOUT = 240     # seconds for the window and the first frame under valgrind
STEP_TIMEOUT = 120      # seconds for any one thing to show on the screen
LEVEL_TIMEOUT = 240     # seconds to roll across one level
EXIT_TIMEOUT = 300      # seconds for the exit, valgrind's leak search included
STUCK_SECONDS = 4       # seconds without moving right before the body jumps
SETTLE_SECONDS = 1.5    # seconds a picture must stay the same to count as still

BODY_GREY = bytes((game_facts.bodyGrey,) * 3)  # the body's fill, exact in a 24-bit capture
FIRST_LINE_BOX = (40, 50, 46 * 11, 21)  # x, y, w, h: every screen's first story line
PARKED_POINTER = (600, 300)  # pixels: over the window, clear of buttons and bars
BUTTON_PROBE_X = 200    # pixels: inside every button, left of its label
RESUME_Y, EXIT_Y, SAVE_Y = 115, 165, 215  # pixels: button centre lines when open
BUTTON_X = 320
MENU_BOX = (150, 90, 340, 150)  # x, y, w, h: the three open buttons


def log(message):
    print("[%6.1f s] %s" % (time.monotonic() - STARTED, message), flush=True)


def body_centre_x(shot):
    """Median centre of the rows that show the body's grey, or None."""
    centres = []
    row_bytes = shot.width * 3
    for y in range(0, shot.height, 2):
        row = shot.data[y * row_bytes:(y + 1) * row_bytes]
        first = row.find(BODY_GREY)
        while first != -1 and first % 3:
            first = row.find(BODY_GREY, first + 1)
        if first == -1:
            continue
        last = row.rfind(BODY_GREY)
        while last % 3:
            last = row.rfind(BODY_GREY, 0, last + 2)
        centres.append((first + last) // 6)
    if not centres:
        return None
    centres.sort()
    return centres[len(centres) // 2]


def menu_region(shot):
    x0, y0, w, h = MENU_BOX
    return b"".join(shot.data[(y * shot.width + x0) * 3:(y * shot.width + x0 + w) * 3]
                    for y in range(y0, y0 + h))


def menu_is_open(shot, scene):
    """All three buttons in place: the same face colour at each one's probe,
    and a menu box unlike the scene's."""
    faces = {shot.pixel(BUTTON_PROBE_X, y) for y in (RESUME_Y, EXIT_Y, SAVE_Y)}
    return len(faces) == 1 and menu_region(shot) != menu_region(scene)


def menu_gone(shot, menu):
    """No probe shows the face its button had in the open menu. (A scene
    whose probes are all one colour, as every level's white is, would pass
    menu_is_open's test for an open menu.)"""
    return all(shot.pixel(BUTTON_PROBE_X, y) != menu.pixel(BUTTON_PROBE_X, y)
               for y in (RESUME_Y, EXIT_Y, SAVE_Y))


def still_picture(game, accept, part=lambda shot: shot.data):
    """Waits for a capture that accept() takes and whose part() a capture at
    least SETTLE_SECONDS later matches exactly; returns the later one."""
    def look():
        first = game.capture()
        if not accept(first):
            return None
        time.sleep(SETTLE_SECONDS)
        second = game.capture()
        return second if part(second) == part(first) else None
    return wait_until(look, STEP_TIMEOUT, "a still picture", interval=0.2)


def first_story_line(shot):
    x0, y0, w, h = FIRST_LINE_BOX
    return b"".join(shot.data[(y * shot.width + x0) * 3:(y * shot.width + x0 + w) * 3] for y in range(y0, y0 + h))


def roll_to_next_level(game, level):
    """Holds Right until the next level's story shows, jumping whenever the
    body stops making way. Under valgrind a capture can miss the body's
    jump back to the left edge, and the next screen may carry it far right
    before the next look, so the story's first line tells the level."""
    deadline = time.monotonic() + LEVEL_TIMEOUT
    story = first_story_line(game.capture())
    best = -1
    best_at = time.monotonic()
    game.key_down("Right")
    try:
        while True:
            if time.monotonic() > deadline:
                raise HarnessError("the body did not leave level %d in %d s" % (level, LEVEL_TIMEOUT))
            if not game.is_running():
                raise HarnessError("the game ended while rolling: status %s" % game.exit_status)
            shot = game.capture()
            if first_story_line(shot) != story:
                return
            x = body_centre_x(shot)
            if x is None:
                continue
            if x > best + 4:
                best, best_at = x, time.monotonic()
            elif time.monotonic() - best_at > STUCK_SECONDS:
                log("stuck at x %d on level %d: jumping" % (x, level))
                game.key_down("space")
                time.sleep(1.0)
                game.key_up("space")
                best_at = time.monotonic()
    finally:
        game.key_up("Right")


def open_menu(game):
    scene = still_picture(game, lambda shot: body_centre_x(shot) is not None)
    game.key_down("Escape")
    try:
        wait_until(lambda: game.capture().differs(scene), STEP_TIMEOUT, "the overlay to start")
    finally:
        game.key_up("Escape")
    # The overlay's clock ticks: only the buttons have to hold still.
    return still_picture(game, lambda shot: menu_is_open(shot, scene), menu_region)


def click_until(game, x, y, effect, what, timeout=STEP_TIMEOUT):
    """Presses the left button over (x, y) and holds it until effect() holds;
    then parks the pointer again while the window lasts."""
    game.mouse_move(x, y)
    game.mouse_down()
    try:
        wait_until(effect, timeout, what, interval=0.2)
    finally:
        game.mouse_up()
        if game.is_running():
            game.mouse_move(*PARKED_POINTER)


def screenshot_written(path):
    """True once path holds a whole BMP of the frame's size."""
    try:
        info = bmp.read_bmp_info(path)
    except (OSError, bmp.BmpError):
        return False
    return (info.width, info.height) == (game_facts.frameWidth, game_facts.frameHeight)


def run_session(game):
    game.wait_for_window(timeout=START_TIMEOUT)
    game.mouse_move(*PARKED_POINTER)
    wait_until(lambda: body_centre_x(game.capture()) is not None, START_TIMEOUT, "the first frame")
    log("window up, the body drawn")

    # Held Right crosses the first screen only: from the second on, each
    # screen asks for a run-up or a timed jump that this pilot does not make.
    # One crossing still frees one level's walls and builds the next.
    roll_to_next_level(game, 1)
    log("rolled from level 1 into level 2")

    menu = open_menu(game)
    log("overlay open")

    shot_path = os.path.join(game.workdir, "screenshot1.bmp")
    click_until(game, BUTTON_X, SAVE_Y, lambda: screenshot_written(shot_path),
                "screenshot1.bmp of the frame's size")
    log("screenshot written: %d bytes" % os.path.getsize(shot_path))

    click_until(game, BUTTON_X, RESUME_Y, lambda: menu_region(game.capture()) != menu_region(menu),
                "the overlay to close")
    # The body need not be at rest here: any move after resuming shows the
    # world runs again, and a body still settling under valgrind's slow
    # passes would keep a still picture away for minutes.
    resumed = wait_until(lambda: (lambda shot: shot if body_centre_x(shot) is not None
                                  and menu_gone(shot, menu) else None)(game.capture()),
                         STEP_TIMEOUT, "the scene back after resuming")
    # Back the way it came: the way ahead may be a wall.
    start_x = body_centre_x(resumed)
    game.key_down("Left")
    try:
        wait_until(lambda: (body_centre_x(game.capture()) or start_x) != start_x,
                   STEP_TIMEOUT, "the body to move after resuming")
    finally:
        game.key_up("Left")
    log("resumed: the world moves again")

    open_menu(game)
    log("overlay open again")
    click_until(game, BUTTON_X, EXIT_Y, lambda: not game.is_running(), "the game to end by Exit",
                timeout=EXIT_TIMEOUT)
    status = game.wait_exit(EXIT_TIMEOUT)
    log("the game ended with status %d" % status)
    return status


def valgrind_verdict(path):
    """Number of errors valgrind counted (None when it wrote no summary),
    after echoing its summary lines and every error it reported."""
    with open(path, errors="replace") as f:
        lines = f.read().splitlines()
    errors = None
    block = []
    for line in lines + [""]:
        match = re.search(r"ERROR SUMMARY: (\d+) errors", line)
        if match:
            errors = int(match.group(1))
        body = re.sub(r"^==\d+== ?", "", line)
        if body.strip():
            block.append(line)
            continue
        # A report is a block that names a frame; the summaries are shown
        # by themselves below.
        if any(re.search(r"(at|by) 0x", b) for b in block):
            print("\n".join(block))
        block = []
    for line in lines:
        if re.search(r"(definitely|indirectly|possibly) lost:|ERROR SUMMARY", line):
            print(line)
    return errors


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--binary", required=True)
    parser.add_argument("--source-dir", required=True)
    parser.add_argument("--log", required=True, help="valgrind's log file")
    parser.add_argument("--suppressions", action="append", default=[])
    parser.add_argument("--artifacts", help="folder for captures when a step fails")
    parser.add_argument("--valgrind-arg", action="append", default=[],
                        help="one more option for valgrind, e.g. --gen-suppressions=all")
    args = parser.parse_args()

    harness.SOURCE_DIR = os.path.abspath(args.source_dir)
    valgrind_args = [
        "--tool=memcheck", "--error-exitcode=99", "--num-callers=40",
        "--track-origins=yes", "--leak-check=full",
        "--show-leak-kinds=definite,indirect", "--errors-for-leak-kinds=definite,indirect",
        "--log-file=" + os.path.abspath(args.log),
    ] + ["--suppressions=" + os.path.abspath(s) for s in args.suppressions] + args.valgrind_arg

    with Game(binary=args.binary, wrapper=["valgrind"] + valgrind_args) as game:
        try:
            status = run_session(game)
        except Exception:
            if args.artifacts and game.is_running():
                os.makedirs(args.artifacts, exist_ok=True)
                game.capture().save_ppm(os.path.join(args.artifacts, "failed-step.ppm"))
            log("game stderr:\n" + game.stderr_text())
            raise
        if game.stderr_text():
            log("game stderr:\n" + game.stderr_text())

    errors = valgrind_verdict(args.log)
    if errors is None:
        log("FAILED: valgrind wrote no summary to %s" % args.log)
        return 1
    if errors or status != 0:
        log("FAILED: %d errors, exit status %d; valgrind's log is %s" % (errors, status, args.log))
        return 1
    log("passed: no memcheck error, exit status 0")
    return 0


STARTED = time.monotonic()

if __name__ == "__main__":
    sys.exit(main())
