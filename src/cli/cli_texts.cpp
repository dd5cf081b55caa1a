/*
 * Builds the French texts of the command-line companion: usage and help, command-line errors, and
 * the lines reported by check, diff, locate and transfer. Each function returns its text and
 * prints nothing, so the caller picks the stream and adds the line end, except after the usage,
 * help and version texts, which carry their own. Errors about a file are layered: FileErrorText
 * words the message, FileMessageText puts the path before it and ProgramText the program's name.
 * Findings about a line of a firmware are worded first, by RecordDefectText or ChecksumText for
 * example, then numbered by AtLineText. Sizes, limits and file endings mostly come from the
 * constants and tables of the modules that apply them. ReadAscent is the one function here that
 * parses rather than words something.
 */
#include "cli/cli_texts.h"

#include <cstdio>

#include "base/french.h"
#include "base/error_texts.h"
#include "base/sys_file.h"
#include "document/document_texts.h"
#include "firmware/firm_store.h"
#include "font/font_export.h"
#include "strip/strip_codec.h"

namespace vk::cli {
namespace {

// Built once at start-up, as HelpText and LineCountText both join it into longer texts. It is a
// dynamically initialised string, so neither function may be called from the static initialiser of
// another source file, where it could still be unbuilt.
const std::string kLines = std::to_string(TFirm::kLineCount);

// Two upper-case hexadecimal digits of the low byte of `value`: 10 gives "0A", and 300 (0x12C)
// gives "2C".
std::string Hex2(int value) {
  // Two digits and the terminating zero. The mask on the next line keeps the value within 0 to FF,
  // so the text can't be cut short.
  char text[3];
  std::snprintf(text, sizeof text, "%02X", value & 0xFF);
  return text;
}

// `stem` with each ending of the formats of `content` that are read or written: joined whole
// ("POLICE.bdf|POLICE.psf"), or the endings after the first alone ("POLICE.bdf|.pcf"), with
// "[.gz]" after them where gzip'd files are read too.
std::string NamesText(std::string_view stem, TContent content, TUse use, bool whole) {
  std::string text;
  // Set by any one gzip'd format among those kept, so "[.gz]" comes once, after the whole list,
  // and not after each ending.
  bool gzipped = false;
  for (const TFormatRow& row : Formats()) {
    // A format may be read but not written, or the reverse, so the same content can give different
    // lists for the two uses. When no row passes, the result is an empty string, without even the
    // stem.
    if (row.content != content || !(use == TUse::Read ? row.read : row.written)) continue;
    // The bar must be added before the stem is considered: from the second row on, the text is no
    // longer empty, and the next line then repeats the stem only when `whole` asks for it.
    if (!text.empty()) text += '|';
    // With stem "POLICE" and endings .bdf and .pcf, the first row gives "POLICE.bdf" either way;
    // the second adds "|POLICE.pcf" when whole and "|.pcf" when not.
    if (text.empty() || whole) text += stem;
    text += row.ending;
    gzipped = gzipped || (use == TUse::Read && row.gzipped);
  }
  // Written names never get the suffix, because `gzipped` is only set for TUse::Read.
  return gzipped ? text + "[.gz]" : text;
}

// Words a character that broke a record, in one of three ways: a lower-case digit, a printable
// character, or a raw byte. `position` is shown as given, so the caller passes it counted from 1.
std::string NotADigitText(char c, std::size_t position, bool lowerCase) {
  const std::string at = " en position " + std::to_string(position);
  if (lowerCase) {
    // The character is made a string of length one before it is joined: adding a bare char to a
    // literal would move the literal's pointer instead of appending.
    return "chiffre hexadécimal en minuscule '" + std::string(1, c) + "'" + at +
           " (seuls 0-9 et A-F sont lus)";
  }
  // Where char is signed, bytes from 0x80 up are negative; the range test and Hex2 need them as
  // 128 to 255.
  const auto byte = static_cast<unsigned char>(c);
  // Only printable ASCII is quoted as it is. A control character, or a lone byte of a UTF-8
  // sequence such as 0xC3, would garble the message, so it is given by its value below.
  if (byte >= 0x20 && byte < 0x7F) {
    return "caractère '" + std::string(1, c) + "'" + at + ", qui n'est pas un chiffre hexadécimal";
  }
  return "octet 0x" + Hex2(byte) + at + ", qui n'est pas un chiffre hexadécimal";
}

}  // namespace

// The file names of the two font commands come from the format table through NamesText, so a
// format added there shows up here by itself. Export spells each name whole; import, which may
// take gzip'd files, lists the endings after the first name.
std::string UsageText() {
  return "Utilisation :\n"
         "  vornakelpid-cli export FIRMWARE.hex IMAGE.bmp\n"
         "  vornakelpid-cli import FIRMWARE.hex IMAGE.bmp SORTIE.hex\n"
         "  vornakelpid-cli check FIRMWARE.hex\n"
         "  vornakelpid-cli diff A.hex B.hex [DIFF.bmp]\n"
         "  vornakelpid-cli cells FIRMWARE.hex PREMIÈRE[-DERNIÈRE] IMAGE.bmp\n"
         "  vornakelpid-cli put FIRMWARE.hex IMAGE.bmp CELLULE SORTIE.hex\n"
         "  vornakelpid-cli font export FIRMWARE.hex [--table TABLE.tbl] [--ascent N]\n"
         "                  " +
         NamesText("POLICE", TContent::Font, TUse::Write, true) +
         "\n"
         "  vornakelpid-cli font import FIRMWARE.hex [--table TABLE.tbl] [--ascent N]\n"
         "                  " +
         NamesText("POLICE", TContent::Font, TUse::Read, false) +
         " SORTIE.hex\n"
         "  vornakelpid-cli locate FIRMWARE.hex --like RÉFÉRENCE.hex\n"
         "  vornakelpid-cli transfer ORIGINAL.hex MODIFIÉ.hex CIBLE.hex SORTIE.hex [--force]\n"
         "  Toute commande qui lit un firmware prend --like RÉFÉRENCE.hex ou\n"
         "  --at ADRESSE[,ADRESSE].\n"
         "  vornakelpid-cli -h | --help | --version\n";
}

// Begins with an empty line, which parts it from the synopsis when it is printed after UsageText.
// Values taken from constants follow the code, but some figures are written out in the text, such
// as cells 0 to 148 and 149 to 422, the quarter needed by locate, and U+E000. Those must be
// changed by hand along with the code they describe.
std::string HelpText() {
  const std::string strip = std::to_string(kStripWidth) + " x " + std::to_string(kStripHeight);
  // A cell is as high as the strip, so both sizes use kStripHeight.
  const std::string cell = std::to_string(kCellWidth) + " x " + std::to_string(kStripHeight);
  // Neighbouring literals are merged before any + is applied, so each + must have a std::string on
  // one side; two literals joined by + would not compile. The inserted values count towards the
  // width of their line, so check the printed layout after an edit. The read limit is shifted
  // right by 20 to turn bytes into Mio, which drops any fraction.
  return "\n"
         "Les commandes du menu Fichier de Vornakelpid, sans fenêtre, avec les mêmes messages.\n"
         "\n"
         "export  ouvre FIRMWARE.hex (\"Ouvrir Firmware\") et écrit sa bande d'image de\n"
         "        " +
         strip +
         " points dans IMAGE.bmp (\"Exporter en Bmp\").\n"
         "\n"
         "import  ouvre FIRMWARE.hex, prend IMAGE.bmp pour nouvelle bande (\"Importer Bmp\")\n"
         "        et écrit le firmware dans SORTIE.hex (\"Sauver Firmware\"), qui peut être\n"
         "        FIRMWARE.hex lui-même. L'image doit mesurer " +
         strip +
         " points.\n"
         "        Ce que l'enregistrement ne réécrira pas du firmware (texte après un\n"
         "        octet 26, lignes après la " +
         kLines +
         "e) et les points ni noirs ni blancs,\n"
         "        enregistrés en blanc, sont signalés sur la sortie d'erreur ; le travail\n"
         "        continue.\n"
         "\n"
         "check   vérifie FIRMWARE.hex et écrit, une ligne chacun sur la sortie standard :\n"
         "        - chaque ligne dont la somme de contrôle est incorrecte ;\n"
         "        - chaque ligne qui n'est pas un enregistrement bien formé (':' puis des\n"
         "          chiffres hexadécimaux en nombre pair, dont le nombre d'octets annoncé\n"
         "          correspond à la longueur) ;\n"
         "        - un nombre de lignes autre que " +
         kLines +
         " (une ligne se termine par LF ;\n"
         "          une dernière ligne sans LF compte, sauf si elle commence par l'octet 26) ;\n"
         "        - chaque ligne de l'image (" +
         BandLinesText(", ") +
         ") qui n'est pas\n"
         "          un enregistrement de données de " +
         std::to_string(kRecordDataBytes) +
         " octets ;\n"
         "        - une dernière ligne qui n'est pas l'enregistrement de fin de fichier ;\n"
         "        puis une ligne de bilan. Seuls 0-9 et A-F sont des chiffres hexadécimaux :\n"
         "        une minuscule (a à f) rend l'enregistrement mal formé, comme elle empêche\n"
         "        d'ouvrir le firmware quand elle est dans une ligne de l'image. Les lignes\n"
         "        sont lues comme à l'ouverture : CR ignoré, texte arrêté à l'octet 26,\n"
         "        lignes au-delà de la " +
         kLines +
         "e ignorées.\n"
         "\n"
         "diff    ouvre A.hex et B.hex comme la fenêtre les ouvre, compare leurs bandes\n"
         "        cellule par cellule (" +
         cell +
         " points, un enregistrement) et écrit une\n"
         "        ligne par cellule qui diffère, avec les points noircis et blanchis de A à\n"
         "        B, puis les lignes hors de l'image dont le texte diffère (" +
         std::to_string(kOtherLinesShown) +
         " au plus,\n"
         "        puis leur nombre), puis un bilan. Les fins de ligne ne comptent pas.\n"
         "        Avec --like ou --at, ces lignes ne sont comparées qu'entre deux fichiers\n"
         "        de même disposition (le bilan le dit sinon).\n"
         "        Avec DIFF.bmp, écrit aussi une image des différences : noir dans les\n"
         "        deux, blanc dans aucune, rouge dans B seulement, bleu dans A seulement.\n"
         "\n"
         "cells   ouvre FIRMWARE.hex et écrit les cellules PREMIÈRE à DERNIÈRE (de " +
         CellRangeText() +
         ")\n"
         "        dans IMAGE.bmp, une image de " +
         std::to_string(kCellWidth) + " points de large par cellule et de " +
         std::to_string(kStripHeight) +
         " de haut.\n"
         "\n"
         "put     ouvre FIRMWARE.hex, met IMAGE.bmp dans les cellules à partir de CELLULE\n"
         "        et écrit le firmware dans SORTIE.hex, avec les messages d'import. L'image\n"
         "        doit avoir " +
         std::to_string(kStripHeight) + " points de haut et " + std::to_string(kCellWidth) +
         " points de large par cellule, sans\n"
         "        dépasser la dernière cellule.\n"
         "\n"
         "font export\n"
         "        ouvre FIRMWARE.hex et écrit ses cellules, une police de " +
         cell +
         "\n"
         "        points, dans POLICE, de la sorte que dit son nom : .bdf (BDF 2.1), .psf\n"
         "        (console Linux, PSF2), .hex (GNU Unifont, jamais un firmware ici) ou .h\n"
         "        (tableaux C). Un point noir est un point allumé.\n"
         "        --table TABLE.tbl : le caractère de chaque cellule, une ligne\n"
         "          NUMÉRO=CARACTÈRE par cellule, le numéro en hexadécimal (21=A,\n"
         "          1A6=é), en UTF-8 ; lignes vides et lignes commençant par # ignorées.\n"
         "          Seules les cellules qui ont un caractère sont écrites. Sans table,\n"
         "          la cellule N est au point de code U+E000 + N.\n"
         "        --ascent N : points au-dessus de la ligne de base, de 0 à " +
         std::to_string(kGlyphSize) + " (" + std::to_string(kDefaultAscent) +
         "\n"
         "          par défaut) ; les autres sont en dessous.\n"
         "\n"
         "font import\n"
         "        ouvre FIRMWARE.hex, donne à chaque cellule dont POLICE a le caractère\n"
         "        le glyphe de ce caractère, puis écrit le firmware dans SORTIE.hex, qui\n"
         "        peut être FIRMWARE.hex lui-même. POLICE est de la sorte que dit son nom,\n"
         "        suivi ou non de .gz : .bdf, .pcf, .psf (PSF2 ou PSF1) ou .hex (GNU\n"
         "        Unifont, jamais un firmware ici). Le glyphe est posé par sa boîte et sa\n"
         "        ligne de base, coupé à " +
         cell +
         " points, noir où il est allumé et\n"
         "        blanc ailleurs dans la cellule ; les autres cellules restent telles\n"
         "        quelles. Les cellules prises et les caractères qui manquent à la\n"
         "        police sont écrits sur la sortie d'erreur une fois le firmware écrit.\n"
         "        --table TABLE.tbl : comme pour font export ; sans table, la cellule N\n"
         "          prend le glyphe du point de code U+E000 + N.\n"
         "        --ascent N : la ligne de base passe N points sous le haut des\n"
         "          cellules, de 0 à " +
         std::to_string(kGlyphSize) +
         ". Par défaut, celle de la police (FONT_ASCENT\n"
         "          d'une BDF ou d'une PCF, ramenée à 0 à " +
         std::to_string(kGlyphSize) +
         ") ; un fichier .psf ou\n"
         "          .hex n'a pas de ligne de base : ses glyphes sont lus comme ceux\n"
         "          d'Unifont, la ligne de base 2 points au-dessus du bas de 16, et\n"
         "          posés haut contre haut par défaut.\n"
         "\n"
         "locate  cherche la bande de FIRMWARE.hex, une autre version du firmware, d'après\n"
         "        celle de RÉFÉRENCE.hex : chacune de ses deux parties (cellules 0 à 148 et\n"
         "        149 à 422) est cherchée dans les données, où que les enregistrements la\n"
         "        placent et quelle que soit leur longueur. Les cellules toutes blanches,\n"
         "        toutes noires ou présentes plusieurs fois ne comptent pas ; une partie est\n"
         "        trouvée là où le plus de cellules sont identiques, s'il y en a au moins le\n"
         "        quart et qu'aucun autre endroit n'en a autant. Écrit une ligne par partie :\n"
         "        son adresse, ses lignes et ses cellules identiques à la référence. Code de\n"
         "        retour 0 trouvée, 1 introuvable, 2 en cas de problème.\n"
         "\n"
         "transfer\n"
         "        reporte dans CIBLE.hex les cellules qui diffèrent entre ORIGINAL.hex et\n"
         "        MODIFIÉ.hex, et écrit le résultat dans SORTIE.hex (qui peut être CIBLE.hex,\n"
         "        jamais ORIGINAL.hex ni MODIFIÉ.hex). La bande d'un firmware qui n'a pas\n"
         "        la disposition connue est cherchée : celle d'ORIGINAL.hex d'après\n"
         "        CIBLE.hex, celles de MODIFIÉ.hex et de CIBLE.hex d'après ORIGINAL.hex.\n"
         "        Une cellule que CIBLE.hex a changée elle-même est gardée et nommée sur la\n"
         "        sortie d'erreur, sauf avec --force.\n"
         "\n"
         "--like RÉFÉRENCE.hex, --at ADRESSE[,ADRESSE]\n"
         "        disent où est la bande d'un firmware d'une autre version, pour toute\n"
         "        commande qui lit un firmware : trouvée d'après RÉFÉRENCE.hex, ou prise aux\n"
         "        adresses données en hexadécimal (0x0800F150), la seconde partie juste\n"
         "        après la première si une seule est donnée. Le firmware est alors lu en\n"
         "        entier ; l'enregistrement ne réécrit que les données de la bande et les\n"
         "        sommes de contrôle de leurs enregistrements, toute autre ligne restant\n"
         "        telle qu'elle était. Sans elles, un firmware est lu comme la fenêtre le lit.\n"
         "\n"
         "Une image dont le nom finit par .png (en majuscules ou en minuscules) est un\n"
         "fichier PNG, toute autre un fichier BMP. Une image écrite (export, cells, diff)\n"
         "a un nom qui finit par " +
         EndingsText(TContent::Picture, TUse::Write) +
         ", sauf un périphérique ou un tube\n"
         "(/dev/stdout), où s'écrit un BMP. Un PNG est lu sous toutes ses formes\n"
         "(gris, palette, couleurs, de 1 à 16 bits, avec transparence, entrelacé) : seul un\n"
         "point noir opaque est un bit à 1, un point transparent compte parmi ceux qui seront\n"
         "enregistrés en blanc. export et cells écrivent un PNG de 1 bit, blanc et noir ;\n"
         "diff, un PNG de 8 bits avec une palette de ses quatre couleurs.\n"
         "\n"
         "Un fichier écrit l'est en entier ou pas du tout : après un échec, aucun fichier\n"
         "n'a été créé ni modifié. Un fichier lu est refusé au-delà de " +
         std::to_string(kMaxReadBytes >> 20) +
         " Mio.\n"
         "Une erreur nomme le programme et le fichier, puis le message de la fenêtre :\n"
         "  vornakelpid-cli: b.hex : Fichier introuvable.\n"
         "\n"
         "Code de sortie :\n"
         "  export, import, cells, put, font export, font import, transfer : 0 travail\n"
         "  fait, 1 échec, 2 ligne de commande incorrecte.\n"
         "  check, diff : 0 aucune anomalie ou aucune différence, 1 anomalies ou\n"
         "  différences trouvées, 2 fichier illisible, sortie impossible à écrire ou ligne\n"
         "  de commande incorrecte.\n"
         "  locate : 0 bande trouvée, 1 introuvable, 2 fichier illisible ou ligne de\n"
         "  commande incorrecte.\n"
         "\n"
         "  -h, --help  affiche cette aide\n"
         "  --version   affiche la version\n"
         "  --          termine les options : les arguments qui suivent sont des fichiers,\n"
         "              même s'ils commencent par '-'\n";
}

// The views are copied into strings because + does not join a std::string and a std::string_view
// in the standards in common use. The same copies recur in the functions below.
std::string VersionText(std::string_view version) {
  return std::string(kProgram) + " " + std::string(version) + "\n";
}

std::string ProgramText(std::string_view text) {
  return std::string(kProgram) + ": " + std::string(text);
}

// The program's name is followed by a plain colon, the path by the French colon with a space
// before it. The message is taken as it is, so its final punctuation is the caller's business.
std::string FileMessageText(std::string_view path, std::string_view message) {
  return ProgramText(VisiblePath(path) + " : " + std::string(message));
}

// ErrorBoxText is given the message alone, before the path and the program's name are put in
// front, so its wording is the same for every file.
std::string FileErrorText(std::string_view path, std::string_view message) {
  return FileMessageText(path, ErrorBoxText(message));
}

namespace {

}  // namespace

// The valid range comes from CellRangeText, as it does in BadCellText and in the help, so the
// three agree. Text typed by the user passes through QuotedText before it is set between quotation
// marks.
std::string BadCellRangeText(std::string_view text) {
  return "cellules \"" + QuotedText(text) +
         "\" incorrectes : PREMIÈRE ou PREMIÈRE-DERNIÈRE, de " + CellRangeText();
}

std::string BadCellText(std::string_view text) {
  return "cellule \"" + QuotedText(text) + "\" incorrecte : un numéro de " + CellRangeText();
}

// The option goes in as given, without the QuotedText that UnknownOptionText applies; this is
// meant for a known name such as kTableOption, not for arbitrary input.
std::string MissingValueText(std::string_view option) {
  return "l'option " + std::string(option) + " attend une valeur";
}

// Gives nothing both for text that isn't a number and for a number out of range; BadAscentText
// words the two cases alike. A leading zero is taken within two characters: "07" is 7, but "007"
// is refused.
std::optional<int> ReadAscent(std::string_view text) {
  // These tests come before std::stoi, which throws on empty or overlong input and would accept "
  // 5", "+5" or the start of "5x". After them the value is from 0 to 99.
  if (text.empty() || text.size() > 2 ||
      text.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  const int n = std::stoi(std::string(text));
  // Two digits can still be too many points: "99" passes the tests above and is refused here.
  if (!IsAscent(n)) return std::nullopt;
  return n;
}

// The bounds named here must stay those IsAscent applies, or the message would ask for a value
// that ReadAscent refuses.
std::string BadAscentText(std::string_view text) {
  return "hauteur \"" + QuotedText(text) + "\" incorrecte : un nombre de " +
         std::to_string(kLeastAscent) + " à " + std::to_string(kMostAscent) +
         " (points au-dessus de la ligne de base)";
}

// `use` must be the one the name was tested with, since the endings accepted for reading and for
// writing can differ.
std::string BadNameText(std::string_view what, std::string_view path, TContent content,
                        TUse use) {
  return std::string(what) + " \"" + VisiblePath(path) + "\" : le nom doit finir par " +
         EndingsText(content, use);
}

std::string FontOptionElsewhereText(std::string_view option) {
  return "l'option " + std::string(option) + " ne vaut que pour \"font export\" et \"font import\"";
}

std::string UnknownCommandText(std::string_view command) {
  return "commande inconnue \"" + QuotedText(command) + "\"";
}

std::string UnknownOptionText(std::string_view option) {
  return "option inconnue \"" + QuotedText(option) + "\"";
}

// The message states that nothing is written, so the comparison of the files must come before any
// output is opened.
std::string OutputIsInputText(std::string_view output, std::string_view input) {
  return "la sortie \"" + VisiblePath(output) + "\" est le même fichier que l'entrée \"" +
         VisiblePath(input) + "\" : elle la remplacerait, rien n'est écrit";
}

// A command with a fixed count has `fewest` equal to `most` and names a single number. For diff,
// which takes two files and an optional third, 2 and 3 give "2 ou " followed by the count of 3,
// the noun agreeing with the larger number.
std::string OperandCountText(std::string_view command, std::size_t fewest, std::size_t most,
                             std::size_t given) {
  const std::string wanted = fewest == most
                                 ? CountText(fewest, "fichier")
                                 : std::to_string(fewest) + " ou " + CountText(most, "fichier");
  return "\"" + std::string(command) + "\" attend " + wanted + ", reçu " + std::to_string(given);
}

// Meant for a count that differs from the expected one, as the wording opposes the two;
// CheckFirmwareBytes tests that first. The text starts with a capital because it stands alone,
// without AtLineText.
std::string LineCountText(std::size_t fileLines) {
  std::string text = "Le fichier a " + CountText(fileLines, "ligne") + " au lieu de " + kLines;
  // Only a file that is too long has ignored lines. For one that is too short,
  // MissingBandLinesText reports the lines of the image that are absent.
  if (fileLines > static_cast<std::size_t>(TFirm::kLineCount)) {
    text += " ; le programme ignore les lignes après la " + kLines + "e";
  }
  return text;
}

// The findings passed in start in lower case, as they follow "Ligne N : ".
std::string AtLineText(int line, std::string_view finding) {
  return "Ligne " + std::to_string(line) + " : " + std::string(finding);
}

// `record` must be what ReadHexRecord gave for this same `line`, because the digit cases index the
// line with it. The meaning of `defectAt` depends on the defect: an index into the line for a bad
// digit, a number of digits for an odd count, a number of bytes for a short record.
std::string RecordDefectText(const THexRecord& record, std::string_view line) {
  switch (record.defect) {
    case TRecordDefect::None:
      // Both checks test for a defect before they call this, so the empty text is not used as a
      // finding there.
      return {};
    case TRecordDefect::Empty:
      return "ligne vide";
    case TRecordDefect::NoStartCode:
      return "ne commence pas par ':'";
    case TRecordDefect::LowerCaseDigit:
    case TRecordDefect::NotADigit:
      // `defectAt` counts from 0 and the message from 1: a bad character at index 2 is reported in
      // position 3.
      return NotADigitText(line[record.defectAt], record.defectAt + 1,
                           record.defect == TRecordDefect::LowerCaseDigit);
    case TRecordDefect::OddDigitCount:
      return "nombre impair de chiffres hexadécimaux (" + std::to_string(record.defectAt) + ")";
    case TRecordDefect::TooShort:
      return "enregistrement trop court (" + CountText(record.defectAt, "octet") +
             ", il en faut au moins " + std::to_string(kFrameBytes) + ")";
    // The form is sound up to here but the record contradicts itself: `byteCount` is the length it
    // announces, `dataBytes` the length it really has.
    case TRecordDefect::CountMismatch:
      return "longueur annoncée de " + CountText(static_cast<std::size_t>(record.byteCount), "octet") +
             ", mais " + CountText(record.dataBytes, "octet") + " de données";
  }
  // The switch has no default, so that a compiler can warn when a new defect is not handled; this
  // return serves a value outside the cases.
  return {};
}

// `read` is the digits cut from the end of the line and is shown as found. `expected` is a number,
// which Hex2 writes in upper case, so the two can be compared by eye: lower-case digits have
// already been reported as a defect.
std::string ChecksumText(std::string_view read, int expected) {
  return "somme de contrôle incorrecte (lue " + std::string(read) + ", attendue " + Hex2(expected) +
         ")";
}

// The type is given in hexadecimal, as it stands in the record, and the data length in decimal.
// Both are shown because either one alone can be what disqualifies the line.
std::string NotACellText(int type, std::size_t dataBytes) {
  return "ligne de l'image qui n'est pas un enregistrement de données de " +
         CountText(static_cast<std::size_t>(kRecordDataBytes), "octet") + " (type " + Hex2(type) +
         ", " + CountText(dataBytes, "octet") + ")";
}

// The record quoted is the usual form: its bytes 00, 00, 00 and 01 add up to 01, and FF brings the
// sum to 0 modulo 256. The checks themselves look only at the type and at the absence of data, so
// another address field is not reported here.
std::string NotTheEndRecordText() {
  return "la dernière ligne n'est pas l'enregistrement de fin de fichier (:00000001FF)";
}

std::string MissingBandLinesText(int first, int last) {
  return "Lignes " + std::to_string(first) + " à " + std::to_string(last) +
         " : lignes de l'image absentes du fichier";
}

// `set` counts the points that turn black from A to B, `cleared` those that turn white. Both are
// printed even when one is 0.
std::string CellDifferenceText(int cell, int line, int set, int cleared) {
  // The participle is passed in the masculine singular, to agree with "point", and takes its "s"
  // here according to the count.
  const auto points = [](int n, std::string_view verb) {
    return CountText(n, "point") + " " + std::string(verb) + std::string(PluralOf(n, "", "s"));
  };
  return "Cellule " + std::to_string(cell) + " (ligne " + std::to_string(line) +
         ") : " + points(set, "noirci") + ", " + points(cleared, "blanchi");
}

std::string OtherLineText(int line) {
  return "Ligne " + std::to_string(line) + " : différente hors de l'image";
}

// `count` is what remains after the lines already named, not the total: with 25 differing lines
// and kOtherLinesShown at 20, it is 5.
std::string MoreOtherLinesText(std::size_t count) {
  return "Et " + std::to_string(count) +
         std::string(PluralOf(static_cast<long long>(count), " autre ligne différente",
                              " autres lignes différentes")) +
         " hors de l'image";
}

// An empty `otherLines` means that the lines outside the image were not compared, which is not the
// same as 0, compared and found equal.
std::string DiffSummaryText(std::size_t cells, std::optional<std::size_t> otherLines) {
  // Both forms of the adjective are feminine, so this suits "cellule" and "ligne" but not a
  // masculine noun.
  const auto different = [](std::size_t n, std::string_view noun) {
    return CountText(static_cast<long long>(n), noun) +
           std::string(PluralOf(static_cast<long long>(n), " différente", " différentes"));
  };
  // Must come before any use of `*otherLines`. Even with no differing cell, the summary is limited
  // to the image and says why the other lines were left out, so it can't be taken for two equal
  // files.
  if (!otherLines) {
    return "Bilan : " +
           (cells == 0 ? std::string("aucune différence dans l'image")
                       : different(cells, "cellule") + " de l'image") +
           " ; lignes hors de l'image non comparées (les deux firmwares n'ont pas la même "
           "disposition)";
  }
  // The short form needs both counts at 0. If only one is, both are still printed, so 0 cells and
  // 3 lines show that the image itself is unchanged.
  if (cells == 0 && *otherLines == 0) return "Bilan : aucune différence";
  return "Bilan : " + different(cells, "cellule") + " de l'image, " +
         different(*otherLines, "ligne") + " hors de l'image";
}

// `findings` counts reports, not faulty lines: one record can have both a wrong checksum and a
// wrong type, and a wrong number of lines is a finding of its own. In CheckFirmwareBytes
// `linesChecked` stops at the line count of the firmware, so it can be lower than the number of
// lines in the file.
std::string CheckSummaryText(std::size_t findings, std::size_t linesChecked) {
  const std::string found = findings == 0 ? "aucune anomalie" : CountText(findings, "anomalie");
  return "Bilan : " + found + " sur " + CountText(linesChecked, "ligne") + " lue" +
         std::string(PluralOf(static_cast<long long>(linesChecked), "", "s"));
}

std::string BadAddressesText(std::string_view text) {
  return "adresses \"" + QuotedText(text) +
         "\" incorrectes : ADRESSE ou ADRESSE,ADRESSE, en hexadécimal (0x0800F150)";
}

std::string PlaceOptionElsewhereText(std::string_view option) {
  return "l'option " + std::string(option) + " ne vaut que pour les commandes qui lisent un firmware";
}

std::string ForceElsewhereText() {
  return "l'option " + std::string(kForceOption) + " ne vaut que pour \"transfer\"";
}

// Cells and lines are ranges with both ends included, hence the + 1 in the total: cells 149 to 422
// make 274.
std::string RunFoundText(int firstCell, int lastCell, std::uint32_t address, int firstLine,
                         int lastLine, int identical) {
  return "cellules " + std::to_string(firstCell) + " à " + std::to_string(lastCell) + " : " +
         AddressText(address) + ", lignes " + std::to_string(firstLine) + " à " +
         std::to_string(lastLine) + ", " + std::to_string(identical) + " cellules identiques sur " +
         std::to_string(lastCell - firstCell + 1);
}

// The share is given out of the cells that vote, not out of the whole run, since blank, black and
// repeated cells don't count. The votes can reach the quarter and the run still not be found: 30
// votes out of 100 fail if a second place has 30 too. That is why the message names both
// conditions.
std::string RunNotFoundText(int firstCell, int lastCell, int votes, int voting) {
  return "cellules " + std::to_string(firstCell) + " à " + std::to_string(lastCell) +
         " : introuvables (" + std::to_string(votes) + " cellules sur " + std::to_string(voting) +
         " au meilleur endroit, il en faut le quart et un seul tel endroit)";
}

// Says that the target's cell is kept, so it only fits a transfer run without --force.
std::string TransferConflictText(int cell, std::string_view target) {
  return "cellule " + std::to_string(cell) + " : changée dans les deux ; celle de " +
         VisiblePath(target) + " est gardée";
}

// 3 taken, 1 conflict and no force give "3 cellules reportées, 1 changée dans les deux et gardée".
// French uses the singular for 0 as well as 1, hence the tests for more than 1.
std::string TransferSummaryText(int taken, int conflicts, bool forced) {
  std::string text = std::to_string(taken) + (taken > 1 ? " cellules reportées" : " cellule reportée");
  // Without conflicts the second half is left out altogether, and `forced` then changes nothing.
  if (conflicts > 0) {
    const bool many = conflicts > 1;
    text += ", " + std::to_string(conflicts) + (many ? " changées" : " changée") +
            " dans les deux et " +
            (forced ? (many ? "remplacées" : "remplacée") : (many ? "gardées" : "gardée"));
  }
  return text;
}

}  // namespace vk::cli
