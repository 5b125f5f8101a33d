"""A returning player's game for the measurement scripts: every first-time guide seen, the rating
asked already, the day's gift and sign-in taken, levels played by the scenario's `solve`."""
import subprocess

# Game seconds from the last word to the Next button working, and for the next level to come up.
# A level that completes a long page burns it in and pays the chapter gift before Next answers,
# which takes longer than the 13 s of an ordinary level.
COMPLETION_WAIT = 20
NEXT_WAIT = 1.0
# The day's sign-in opens after the fourth level (once more than three are finished).
SIGN_IN_AFTER = 4

# The first-time guides (key tool, swipe, hint, letter hint) marked as seen, and the rating
# request answered: they wait for the player, and these runs measure play, not the guides.
RETURNING = [
    "setpref KeyGuide1_0 int -1",
    "setpref PlayGuide int 1",
    "setpref HintGuide1_0 int 1",
    "setpref MulHintLevel1_0 int -1",
    "setpref rted int 1",
]


def play_levels(first, count, every=0):
    """Scenario lines that finish levels first+1 .. first+count (numbered from 1) on the level
    screen, taking the sign-in when it comes; with `every`, a `memory` line every that many."""
    lines = []
    for n in range(first + 1, first + count + 1):
        lines += [
            "solve",
            f"wait {COMPLETION_WAIT}",
            "expect view MaskPanel/Theme_finishpanl active",
            "tap MaskPanel/Theme_finishpanl/buttons/nextbtn/next",
            f"wait {NEXT_WAIT}",
        ]
        if n == SIGN_IN_AFTER:
            lines += ["expect view MaskPanel/Theme_box7 active", "tap MaskPanel/Theme_box7/sign",
                      "wait 3.5", "tap MaskPanel/Theme_box7/guan", "wait 1"]
        if every and (n - first) % every == 0 or n == first + count:
            lines += [f"expect pref EnglishFinishLevel == {n}"] + (["memory"] if every else [])
    return lines


def make_returning_player(binary, data_dir, levels=10, window=(540, 960)):
    """Plays a new player's start headless in data_dir: the home screen's gift taken, `levels`
    levels finished with the sign-in on the way; the window is to open at `window` points."""
    lines = RETURNING + [
        f"setpref WindowPlacement string 40,40,{window[0]},{window[1]},0",
        "wait screen Start_0",
        "wait 1.5",
        "tap MaskPanel/Theme_GiftPanl/get",
        "wait 3",
        "tap main/playbtn",
        "wait screen Game_0",
    ] + play_levels(0, levels) + ["wait 3"]
    script = data_dir + "/returning.txt"
    with open(script, "w") as f:
        f.write("\n".join(lines) + "\n")
    run = subprocess.run([binary, "--headless", "--data-dir", data_dir, "--script", script],
                         capture_output=True, text=True)
    if run.returncode != 0:
        raise RuntimeError("making a returning player failed:\n" + run.stdout[-1500:] +
                           run.stderr[-1500:])


def wheel_keys(binary, data_dir):
    """The saved level's wheel: (canvas size, [(letter, x, y)] in canvas units)."""
    script = data_dir + "/keys.txt"
    with open(script, "w") as f:
        f.write("keys\n")
    run = subprocess.run([binary, "--headless", "--data-dir", data_dir, "--start", "Game_0",
                          "--script", script], capture_output=True, text=True, check=True)
    canvas, keys = None, []
    for line in run.stdout.splitlines():
        parts = line.split()
        if parts[:1] == ["canvas"]:
            canvas = (float(parts[1]), float(parts[2]))
        elif parts[:1] == ["key"]:
            keys.append((parts[1], float(parts[2]), float(parts[3])))
    if not canvas or not keys:
        raise RuntimeError("no wheel keys from the game:\n" + run.stdout[-1000:])
    return canvas, keys
