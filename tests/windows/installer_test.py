"""The Windows installer as a user runs it, in a Wine prefix of its own, on an X server.

    python3 tests/windows/installer_test.py SETUP_EXE ZIP WORK_FOLDER

With DISPLAY set up by the caller (scripts/test). The installer runs in a new Wine prefix made in
WORK_FOLDER (never the caller's, where other programs ran), whose Wine server it stops at the
end. The prefix already has another program's choice for .hex files (the type's default and a
name among its "Ouvrir avec" choices). Then:
- a silent install (/S): the files of the zip (vornakelpid-VERSION-win64.zip, beside the
  installer), byte for byte, and the uninstaller, nothing else, in
  %LOCALAPPDATA%\\Programs\\Vornakelpid; the Start menu shortcut; the uninstall entry; the
  program among the .hex choices, the other program's choice and the type's default left as they
  were;
- the installed window started by the "Ouvrir avec" command read back from the registry on a
  firmware whose path has a space and accents: its caption, the firmware drawn at 5x as the
  installed companion exports it, Ctrl+Q; then started by the Start menu shortcut;
- a second install over the first: the same files and keys, no second entry;
- the silent uninstall of the entry's QuietUninstallString, which returns before it is done (the
  uninstaller runs from a copy of itself): waited for until the prefix's Wine server ends.
  Nothing of the installation is left, the other program's choice and the default still there;
- installed again with a file of the user's in the folder: the uninstaller leaves that file and
  its folder, and removes everything else.
Prints one line per step; exits 1 at the first failure, with a screenshot in WORK_FOLDER.
"""
import os
import subprocess
import sys
import tempfile
import zipfile

# window_start's helpers, without leaving a __pycache__ in the sources.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_start import CAPTION, fail, find_view, focus, geometry, keys, sh, strip_of  # noqa: E402
from window_start import wait_for, windows_named  # noqa: E402

UNINSTALL_KEY = "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Vornakelpid"
CLASSES = "HKCU\\Software\\Classes"
PROGID = "Vornakelpid.hex"
# Another program's choice for .hex files, there before the installation and after it.
OTHER_PROGID = "AutreEditeur.hex"
UNINSTALLER = "desinstaller.exe"

work = ""


def wine(*args, timeout=120):
    """Runs a Windows program to its end; its status and its output. Wine's output goes through a
    file: a Wine server or service it starts would hold a pipe open."""
    with tempfile.TemporaryFile(dir=work) as out:
        status = subprocess.run(["wine", *args], stdout=out, stderr=subprocess.STDOUT,
                                timeout=timeout).returncode
        out.seek(0)
        # reg and cmd write in the console's code page.
        return status, out.read().decode("cp437", "replace")


def reg_values(key):
    """The values of `key` as {name: data} (the default value under ""), or None without it."""
    status, out = wine("reg", "query", key)
    if status != 0:
        return None
    values = {}
    header = key.split("\\", 1)[1].lower()
    in_key = False
    for line in out.splitlines():
        if line.startswith("HKEY_"):
            in_key = line.split("\\", 1)[1].lower() == header
        elif in_key and line.startswith("    "):
            parts = line[4:].split("    ", 2)
            name = "" if parts[0] == "(Default)" else parts[0]
            values[name] = parts[2] if len(parts) > 2 else ""
    return values


def expect(condition, why):
    if not condition:
        fail(why, work)


def expect_values(key, wanted):
    values = reg_values(key)
    expect(values is not None, "la clé %s manque" % key)
    for name, data in wanted.items():
        expect(values.get(name) == data, "%s : %s vaut %r, attendu %r"
               % (key, name or "(défaut)", values.get(name), data))
    return values


def files_under(folder):
    found = {}
    for root, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(root, name)
            found[os.path.relpath(path, folder)] = path
    return found


def other_choice_intact():
    """The other program's choice and the type's default, as they were before."""
    expect_values(CLASSES + "\\.hex", {"": OTHER_PROGID})
    expect_values(CLASSES + "\\.hex\\OpenWithProgids", {OTHER_PROGID: ""})


def zip_files(zip_path):
    """The zip's files as {path in its folder: content}."""
    with zipfile.ZipFile(zip_path) as z:
        return {os.path.normpath(i.filename.split("/", 1)[1]): z.read(i)
                for i in z.infolist() if not i.is_dir()}


def check_installed(zip_path, install_dir, windows_dir, shortcut):
    installed = files_under(install_dir)
    shipped = zip_files(zip_path)
    expect(set(installed) == set(shipped) | {UNINSTALLER},
           "fichiers installés : en trop %s, manquants %s"
           % (sorted(set(installed) - set(shipped) - {UNINSTALLER}),
              sorted(set(shipped) - set(installed))))
    for name, content in shipped.items():
        expect(open(installed[name], "rb").read() == content,
               "%s installé diffère de celui du zip" % name)
    expect(os.path.isfile(shortcut), "pas de raccourci %s" % shortcut)

    exe = windows_dir + "\\vornakelpid.exe"
    uninstaller = '"%s\\%s"' % (windows_dir, UNINSTALLER)
    version = os.path.basename(zip_path).split("-")[1]
    size = sum(os.path.getsize(p) for p in installed.values()) // 1024
    entry = expect_values(UNINSTALL_KEY, {
        "DisplayName": "Vornakelpid", "DisplayVersion": version, "DisplayIcon": exe + ",0",
        "InstallLocation": windows_dir, "UninstallString": uninstaller,
        "QuietUninstallString": uninstaller + " /S", "NoModify": "0x1", "NoRepair": "0x1"})
    expect(entry.get("Publisher", "").endswith("quipe Vornakelpid"),
           "Publisher vaut %r" % entry.get("Publisher"))
    estimated = int(entry.get("EstimatedSize", "0"), 16)
    expect(abs(estimated - size) <= size // 20,
           "EstimatedSize %d Kio pour %d Kio installés" % (estimated, size))

    command = '"%s" "%%1"' % exe
    other_choice_intact()
    choices = expect_values(CLASSES + "\\.hex\\OpenWithProgids", {PROGID: ""})
    expect(len(choices) == 2, "choix de .hex : %s" % sorted(choices))
    expect_values(CLASSES + "\\" + PROGID + "\\shell\\open\\command", {"": command})
    expect_values(CLASSES + "\\" + PROGID + "\\DefaultIcon", {"": exe + ",0"})
    expect(reg_values(CLASSES + "\\" + PROGID).get("", "") != "", "le type n'a pas de nom")
    application = CLASSES + "\\Applications\\vornakelpid.exe"
    expect_values(application, {"FriendlyAppName": "Vornakelpid"})
    expect_values(application + "\\SupportedTypes", {".hex": ""})
    expect_values(application + "\\shell\\open\\command", {"": command})
    return command


def check_gone(install_dir, shortcut):
    expect(not os.path.exists(install_dir), "%s reste après la désinstallation" % install_dir)
    expect(not os.path.exists(shortcut), "le raccourci reste après la désinstallation")
    for key in (UNINSTALL_KEY, CLASSES + "\\" + PROGID, CLASSES + "\\Applications\\vornakelpid.exe"):
        expect(reg_values(key) is None, "la clé %s reste après la désinstallation" % key)
    choices = reg_values(CLASSES + "\\.hex\\OpenWithProgids")
    expect(choices == {OTHER_PROGID: ""}, "choix de .hex après la désinstallation : %s" % choices)
    other_choice_intact()


def install(setup):
    status, out = wine(setup, "/S")
    expect(status == 0, "l'installation silencieuse a échoué (%d) : %s" % (status, out))


def uninstall():
    """The entry's QuietUninstallString, waited for: the uninstaller copies itself to %TEMP%,
    starts the copy and returns at once. The copy has ended when the prefix's Wine server does,
    which it does when no program of the prefix is left running."""
    quiet = reg_values(UNINSTALL_KEY)["QuietUninstallString"]
    expect(quiet.startswith('"') and quiet.endswith('" /S'), "QuietUninstallString : " + quiet)
    status, out = wine(quiet[1:-4], "/S")
    expect(status == 0, "la désinstallation silencieuse a échoué (%d) : %s" % (status, out))
    try:
        subprocess.run(["wineserver", "-w"], timeout=120)
    except subprocess.TimeoutExpired:
        fail("la désinstallation ne s'est pas terminée en 120 s", work)


def window_started(command, firmware, strip, with_firmware):
    """The window that `command` started: found by its caption, the firmware shown at 5x when
    one was named, then closed by Ctrl+Q."""
    found = wait_for(lambda: windows_named("^" + CAPTION.replace(".", "\\.") + "$"), 60)
    expect(found, "aucune fenêtre « %s » (%s)" % (CAPTION, command))
    window = found[0]
    if with_firmware:
        shot = os.path.join(work, "ouvert.png")
        view = wait_for(lambda: sh("import", "-window", "root", shot) == "" and
                        find_view(shot, geometry(window), strip), 30)
        expect(view, "%s n'est pas montré à 5x" % firmware)
    focus(window)
    keys("ctrl+q")
    expect(wait_for(lambda: not windows_named("^" + CAPTION.replace(".", "\\.") + "$"), 30),
           "Ctrl+Q n'a pas fermé la fenêtre")


def main():
    global work
    setup, zip_path, work = (os.path.abspath(a) for a in sys.argv[1:4])
    os.makedirs(work, exist_ok=True)
    os.environ["WINEPREFIX"] = os.path.join(work, "prefix")
    os.environ.setdefault("WINEDEBUG", "-all")
    # Without winemenubuilder: Wine would copy the Start menu shortcut into the desktop menu of
    # the machine's own user (~/.local/share/applications/wine), and keep it after the uninstall.
    os.environ["WINEDLLOVERRIDES"] = (os.environ.get("WINEDLLOVERRIDES", "mscoree,mshtml=") +
                                      ";winemenubuilder.exe=d")
    try:
        run(setup, zip_path)
    finally:
        subprocess.run(["wineserver", "-k"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def run(setup, zip_path):
    # A new prefix, for an X server without a window manager (vk_prepare_wine_prefix), with
    # another program's choice for .hex files.
    wine("reg", "add", "HKCU\\Software\\Wine\\X11 Driver", "/v", "Managed", "/d", "N", "/f",
         timeout=300)
    # The prefix is made by wineboot, which goes on after that first command; in a loaded run of
    # the whole suite a key written right then was once missing. Its end is waited for, and each
    # write checked.
    subprocess.run(["wineserver", "-w"], timeout=300)
    for key, value in ((CLASSES + "\\.hex", ["/ve", "/d", OTHER_PROGID]),
                       (CLASSES + "\\.hex\\OpenWithProgids", ["/v", OTHER_PROGID, "/d", ""])):
        status, out = wine("reg", "add", key, *value, "/f")
        expect(status == 0, "reg add %s : %s" % (key, out))
    other_choice_intact()

    to_unix = lambda p: sh("winepath", "-u", p)
    local = wine("cmd", "/c", "echo %LOCALAPPDATA%")[1].strip().splitlines()[-1]
    windows_dir = local + "\\Programs\\Vornakelpid"
    install_dir = to_unix(windows_dir)
    appdata = wine("cmd", "/c", "echo %APPDATA%")[1].strip().splitlines()[-1]
    shortcut = to_unix(appdata + "\\Microsoft\\Windows\\Start Menu\\Programs\\Vornakelpid.lnk")

    install(setup)
    command = check_installed(zip_path, install_dir, windows_dir, shortcut)
    print("installé sans fenêtre (/S) dans %s : les fichiers du zip, le raccourci, l'entrée de "
          "désinstallation et le choix « Ouvrir avec » des .hex" % windows_dir)

    # The firmware in a folder of the user's, a space and accents in its path; the strip as the
    # installed companion exports it.
    folder = os.path.join(work, "Mes firmwares")
    os.makedirs(folder, exist_ok=True)
    firmware = os.path.join(folder, "écran été.hex")
    with open(os.path.join(install_dir, "demo.hex"), "rb") as src, open(firmware, "wb") as dst:
        dst.write(src.read())
    bmp = os.path.join(work, "bande.bmp")
    status, out = wine(windows_dir + "\\vornakelpid-cli.exe", "export",
                       sh("winepath", "-w", firmware), sh("winepath", "-w", bmp))
    expect(status == 0, "le compagnon installé n'exporte pas : " + out)
    strip = strip_of(bmp)
    exe, argument = command[1:].split('" "', 1)
    expect(argument == '%1"', "commande d'ouverture : " + command)
    log = open(os.path.join(work, "ouvrir-avec.log"), "wb")
    subprocess.Popen(["wine", exe, sh("winepath", "-w", firmware)], stdout=log, stderr=log)
    window_started(command, firmware, strip, True)
    print("« Ouvrir avec » : la fenêtre installée montre « %s » à 5x, Ctrl+Q la ferme"
          % os.path.basename(firmware))
    log = open(os.path.join(work, "raccourci.log"), "wb")
    subprocess.Popen(["wine", "start", "/unix", shortcut], stdout=log, stderr=log)
    window_started("raccourci", None, None, False)
    print("le raccourci du menu Démarrer lance la fenêtre")

    install(setup)
    check_installed(zip_path, install_dir, windows_dir, shortcut)
    print("réinstallé par-dessus : les mêmes fichiers et les mêmes clés, une seule entrée")

    uninstall()
    check_gone(install_dir, shortcut)
    print("désinstallé sans fenêtre : ni dossier, ni raccourci, ni clé ; le choix de l'autre "
          "programme et le défaut des .hex restent")

    install(setup)
    notes = os.path.join(install_dir, "mes notes.txt")
    with open(notes, "w") as f:
        f.write("à garder\n")
    uninstall()
    left = sorted(files_under(install_dir)) if os.path.isdir(install_dir) else []
    expect(left == ["mes notes.txt"], "dans le dossier après la désinstallation : %s" % left)
    expect(open(notes).read() == "à garder\n", "le fichier de l'utilisateur a changé")
    print("un fichier de l'utilisateur dans le dossier : gardé, avec le dossier ; le reste ôté")


if __name__ == "__main__":
    main()
