// vornakelpid-cli: the window's file commands without a window, and a checker for firmware files.
// Exit status: 0 done, 1 the job failed or the check found anomalies, 2 wrong usage.
#include <csignal>
#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <string_view>

#include "cli/firm_check.h"
#include "cli/jobs.h"
#include "base/errors.h"
#include "base/messages.h"
#include "base/sys_file.h"

namespace {

constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

constexpr std::string_view kProgram = "vornakelpid-cli";

constexpr std::string_view kUsage =
    "Utilisation :\n"
    "  vornakelpid-cli export FIRMWARE.hex IMAGE.bmp\n"
    "  vornakelpid-cli import FIRMWARE.hex IMAGE.bmp SORTIE.hex\n"
    "  vornakelpid-cli check FIRMWARE.hex\n"
    "  vornakelpid-cli --help | --version\n";

constexpr std::string_view kHelp =
    "\n"
    "Les commandes du menu Fichier de Vornakelpid, sans fenêtre, avec les mêmes messages.\n"
    "\n"
    "  export  ouvre FIRMWARE.hex (\"Ouvrir Firmware\") et écrit sa bande d'image de\n"
    "          6768 x 16 points dans IMAGE.bmp (\"Exporter en Bmp\").\n"
    "  import  ouvre FIRMWARE.hex, prend IMAGE.bmp pour nouvelle bande (\"Importer Bmp\")\n"
    "          et écrit le firmware dans SORTIE.hex (\"Sauver Firmware\"). L'image doit\n"
    "          mesurer 6768 x 16 points. SORTIE.hex peut être FIRMWARE.hex lui-même.\n"
    "  check   vérifie FIRMWARE.hex et écrit, une ligne chacun sur la sortie standard :\n"
    "          - chaque ligne dont la somme de contrôle est incorrecte ;\n"
    "          - chaque ligne qui n'est pas un enregistrement bien formé (':' puis des\n"
    "            chiffres hexadécimaux en nombre pair, dont le nombre d'octets annoncé\n"
    "            correspond à la longueur) ;\n"
    "          - un nombre de lignes autre que 15432 (une ligne se termine par LF ; une\n"
    "            dernière ligne sans LF compte, sauf si elle commence par l'octet 26) ;\n"
    "          - chaque ligne de l'image (1380 à 1528, 1531 à 1804) qui n'est pas un\n"
    "            enregistrement de données de 32 octets ;\n"
    "          - une dernière ligne qui n'est pas l'enregistrement de fin de fichier ;\n"
    "          puis une ligne de bilan. Seuls 0-9 et A-F sont des chiffres\n"
    "          hexadécimaux : une minuscule (a à f) rend l'enregistrement mal formé,\n"
    "          comme elle empêche d'ouvrir le firmware quand elle est dans une ligne\n"
    "          de l'image. Les lignes sont lues comme à l'ouverture : CR ignoré, texte\n"
    "          arrêté à l'octet 26, lignes au-delà de la 15432e ignorées.\n"
    "\n"
    "Un fichier écrit l'est en entier ou pas du tout : après un échec, aucun fichier\n"
    "n'a été créé ni modifié.\n"
    "\n"
    "Code de sortie : 0 si le travail est fait (check : aucune anomalie), 1 s'il a échoué\n"
    "(message sur la sortie d'erreur) ou si check a trouvé une anomalie, 2 si la ligne\n"
    "de commande est incorrecte.\n"
    "\n"
    "  --help     affiche cette aide\n"
    "  --version  affiche la version\n";

constexpr std::string_view kWrongPictureSize = "Taille de l'image incorrecte";

void Write(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
}

int UsageError(const std::string& problem) {
  Write(stderr, std::string(kProgram) + " : " + problem + "\n");
  Write(stderr, kUsage);
  Write(stderr, "Aide : vornakelpid-cli --help\n");
  return kExitUsage;
}

// A job's failure, worded as the window's error box words it.
int JobFailed(std::string_view message) {
  Write(stderr, vk::ErrorBoxText(message) + "\n");
  return kExitFailed;
}

int RunCheck(const std::string& firmwarePath) {
  const vk::cli::CheckReport report = vk::cli::CheckFirmwareFile(firmwarePath);
  std::string out;
  for (const std::string& finding : report.findings) out += finding + "\n";
  out += vk::cli::CheckSummary(report) + "\n";
  Write(stdout, out);
  return report.findings.empty() ? kExitDone : kExitFailed;
}

// The arguments each command takes after its name.
struct Command {
  std::string_view name;
  int operands;
};
constexpr Command kCommands[] = {{"export", 2}, {"import", 3}, {"check", 1}};

int Run(int argc, char** argv) {
  if (argc < 2) return UsageError("commande manquante");
  const std::string_view first = argv[1];
  if (first == "--help" || first == "--version") {
    if (argc != 2) return UsageError("\"" + std::string(first) + "\" s'emploie seul");
    if (first == "--help") {
      Write(stdout, kUsage);
      Write(stdout, kHelp);
    } else {
      Write(stdout, std::string(kProgram) + " " VK_VERSION "\n");
    }
    return kExitDone;
  }

  for (const Command& command : kCommands) {
    if (first != command.name) continue;
    if (argc - 2 != command.operands) {
      return UsageError("\"" + std::string(command.name) + "\" attend " +
                        std::to_string(command.operands) + " fichier" +
                        (command.operands >= 2 ? "s" : "") + ", reçu " + std::to_string(argc - 2));
    }
    if (command.name == "export") {
      vk::cli::ExportStrip(argv[2], argv[3]);
      return kExitDone;
    }
    if (command.name == "import") {
      if (vk::cli::ImportStrip(argv[2], argv[3], argv[4]) ==
          vk::cli::ImportOutcome::WrongPictureSize) {
        // The window's message box text: shown as it is, no full stop added.
        Write(stderr, std::string(kWrongPictureSize) + "\n");
        return kExitFailed;
      }
      return kExitDone;
    }
    return RunCheck(argv[2]);
  }
  if (!first.empty() && first.front() == '-') {
    return UsageError("option inconnue \"" + std::string(first) + "\"");
  }
  return UsageError("commande inconnue \"" + std::string(first) + "\"");
}

}  // namespace

int main(int argc, char** argv) {
  // A write past the file size limit then fails with EFBIG and the save cleans up after itself,
  // instead of the process being killed with a temporary file left behind.
  std::signal(SIGXFSZ, SIG_IGN);
  int status;
  try {
    status = Run(argc, argv);
  } catch (const vk::EVornakelpidError& error) {
    status = JobFailed(error.what());
  } catch (const std::bad_alloc&) {
    status = JobFailed(vk::EOSError(vk::kErrNotEnoughMemory).what());
  }
  // Output that did not reach its file (a full disk, a closed pipe) is a failed job too.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    status = JobFailed(vk::EWriteError().what());
  }
  return status;
}
