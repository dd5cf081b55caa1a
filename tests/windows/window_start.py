"""The Windows window as a user starts it from the unpacked zip, under Wine on an X server.

    python3 tests/windows/window_start.py ZIP_FOLDER LINUX_CLI WORK_FOLDER

With DISPLAY, WINEPREFIX and a running Wine server set up by the caller (scripts/test). The
firmware is named on the command line by a Windows path with a space and accents, as Explorer
passes it; the window must come up with its caption and show the firmware's first 160 columns
at 5x. Then, by keys alone, "Exporter en Bmp" and "Sauver Firmware" through the system's file
dialog: both files must be byte for byte what the Linux companion writes of the same firmware;
and "Exporter en Bmp" with a name typed as .png under the Bmp entry must write a PNG of that
name. Then Ctrl+Q closes the window, which must end with status 0. Prints one line per step; exits 1
at the first failure, with a screenshot in WORK_FOLDER.
"""
import os
import shutil
import subprocess
import sys
import time

from PIL import Image

CAPTION = "Vornakelpid... par Vusk"
ZOOM = 5


def sh(*args):
    return subprocess.run(list(args), capture_output=True, text=True).stdout.strip()


def fail(why, work):
    shot = os.path.join(work, "echec.png")
    sh("import", "-window", "root", shot)
    print("ÉCHEC : %s (capture : %s)" % (why, shot))
    sys.exit(1)


def wait_for(predicate, timeout):
    end = time.time() + timeout
    while time.time() < end:
        found = predicate()
        if found:
            return found
        time.sleep(0.25)
    return None


def windows_named(name):
    return sh("xdotool", "search", "--onlyvisible", "--name", name).split()


def geometry(wid):
    g = dict(l.split("=") for l in sh("xdotool", "getwindowgeometry", "--shell", wid).split())
    return int(g["X"]), int(g["Y"]), int(g["WIDTH"]), int(g["HEIGHT"])


def strip_of(bmp_path):
    """The strip's first 160 columns as rows of 0 (white) and 1 (black)."""
    im = Image.open(bmp_path).convert("RGB")
    return [[1 if im.getpixel((c, r)) == (0, 0, 0) else 0 for c in range(160)] for r in range(16)]


def find_view(shot, area, strip):
    """The top left corner of the strip drawn at 5x within `area` of the screenshot, or None."""
    im = Image.open(shot).convert("RGB")
    px = im.load()
    x0, y0, w, h = area
    colour = {0: (255, 255, 255), 1: (0, 0, 0)}
    # The pixels to check, the most telling first: every strip pixel's centre and corners.
    points = [(c, r) for r in range(16) for c in range(160)]
    for y in range(y0, y0 + h - 16 * ZOOM + 1):
        for x in range(x0, x0 + w - 160 * ZOOM + 1):
            if all(px[x + ZOOM * c + dx, y + ZOOM * r + dy] == colour[strip[r][c]]
                   for c, r in points for dx, dy in ((2, 2), (0, 0), (ZOOM - 1, ZOOM - 1))):
                return x, y
    return None


def focus(wid):
    # No window manager: keys go to the window that has the X focus, given here by hand, with the
    # pointer on its status bar, where a click draws nothing.
    x, y, w, h = geometry(wid)
    sh("xdotool", "mousemove", str(x + w // 2), str(y + h - 4))
    sh("xdotool", "windowfocus", wid)
    time.sleep(0.3)


def keys(*names):
    for name in names:
        sh("xdotool", "key", name)
        time.sleep(0.4)


def through_dialog(main, letter, windows_path, target, work):
    """Fichier > the item of `letter`, then the path typed into the system's file dialog."""
    focus(main)
    before = set(windows_named(""))
    keys("alt+f", letter)
    # The dialog: a new window of a dialog's size (Wine's leaves its caption empty, as Windows
    # shows its own then), not the menu that opened it.
    dialog = wait_for(lambda: [w for w in windows_named("") if w not in before and
                               geometry(w)[2] > 300 and geometry(w)[3] > 200], 20)
    if not dialog:
        fail("pas de dialogue de fichier après Alt+F, %s" % letter.upper(), work)
    focus(dialog[-1])
    # The name box has the focus and holds the offered name: replaced by the one typed (a
    # Windows edit box selects with Shift+Home; Ctrl+A is not its key everywhere).
    keys("End", "shift+Home")
    sh("xdotool", "type", "--delay", "20", windows_path)
    time.sleep(0.3)
    keys("Return")
    if not wait_for(lambda: os.path.exists(target) and os.path.getsize(target) > 0, 20):
        fail("%s n'a pas été écrit" % target, work)
    time.sleep(1.0)  # the save's rename, then the dialog's close


def main():
    folder, linux_cli, work = sys.argv[1:4]
    os.makedirs(work, exist_ok=True)
    firmware = os.path.join(work, "mon firmware é.hex")
    shutil.copyfile(os.path.join(folder, "demo.hex"), firmware)
    linux_bmp = os.path.join(work, "linux.bmp")
    linux_hex = os.path.join(work, "linux.hex")
    subprocess.run([linux_cli, "export", firmware, linux_bmp], check=True)
    subprocess.run([linux_cli, "import", firmware, linux_bmp, linux_hex], check=True)

    winpath = lambda p: sh("winepath", "-w", p)
    log = open(os.path.join(work, "wine.log"), "wb")
    proc = subprocess.Popen(["wine", os.path.join(folder, "vornakelpid.exe"), winpath(firmware)],
                            cwd=work, stdout=log, stderr=log)
    try:
        found = wait_for(lambda: windows_named("^" + CAPTION.replace(".", "\\.") + "$"), 60)
        if not found:
            fail("aucune fenêtre « %s »" % CAPTION, work)
        main_window = found[0]
        print("fenêtre « %s » ouverte" % sh("xdotool", "getwindowname", main_window))

        strip = strip_of(linux_bmp)
        shot = os.path.join(work, "depart.png")
        view = wait_for(lambda: sh("import", "-window", "root", shot) == "" and
                        find_view(shot, geometry(main_window), strip), 30)
        if not view:
            fail("le firmware n'est pas montré à 5x", work)
        print("demo.hex montré à 5x, la vue en %d,%d" % view)

        exported = os.path.join(work, "export.bmp")
        through_dialog(main_window, "e", winpath(exported), exported, work)
        if open(exported, "rb").read() != open(linux_bmp, "rb").read():
            fail("l'export diffère de celui du programme Linux", work)
        print("Exporter en Bmp : identique au programme Linux")

        # A name typed with .png while the dialog shows its Bmp entry: a PNG of that very name,
        # not the system's "bande.png.bmp".
        png = os.path.join(work, "bande.png")
        through_dialog(main_window, "e", winpath(png), png, work)
        if open(png, "rb").read(8) != b"\x89PNG\r\n\x1a\n":
            fail("bande.png tapé n'a pas donné une image PNG", work)
        if os.path.exists(png + ".bmp"):
            fail("bande.png.bmp a été écrit", work)
        print("Exporter en Bmp, « bande.png » tapé : une image PNG de ce nom")

        saved = os.path.join(work, "sauve.hex")
        through_dialog(main_window, "s", winpath(saved), saved, work)
        if open(saved, "rb").read() != open(linux_hex, "rb").read():
            fail("le firmware sauvé diffère de celui du programme Linux", work)
        print("Sauver Firmware : identique au programme Linux")

        focus(main_window)
        keys("ctrl+q")
        try:
            status = proc.wait(timeout=30)
        except subprocess.TimeoutExpired:
            fail("Ctrl+Q n'a pas fermé la fenêtre", work)
        if status != 0:
            fail("statut de sortie %d" % status, work)
        print("Ctrl+Q : fermée, statut 0")

        # Nothing kept between runs: no key of Qt's or of the program's in the registry (Qt's own
        # file dialog keeps its history under QtProject), no folder of theirs in the profile.
        for key in ("HKCU\\Software\\QtProject", "HKCU\\Software\\Vornakelpid"):
            if subprocess.run(["wine", "reg", "query", key], capture_output=True).returncode == 0:
                fail("la clé %s a été écrite" % key, work)
        profile = sh("winepath", "-u", sh("wine", "cmd", "/c", "echo %USERPROFILE%").strip())
        for root, folders, _ in os.walk(profile):
            for name in folders:
                if name.lower() in ("qtproject", "vornakelpid"):
                    fail("le dossier %s a été créé" % os.path.join(root, name), work)
        print("ni registre ni réglages écrits")
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()


if __name__ == "__main__":
    main()
