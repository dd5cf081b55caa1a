# The window on Windows: Qt from scripts/windows-qt, its DLLs laid beside the program as
# windeployqt lays them (Qt under the LGPL, as DLLs that can be replaced), the MinGW run-time
# beside them, the program's icon and version, and the zip that holds everything.
include_guard(GLOBAL)

set(VK_MINGW_RUNTIME_DLLS)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${found}")
    # The compiler names only its own libraries; the threads library is MinGW-w64's.
    set(found /usr/${VK_MINGW_TRIPLET}/lib/${dll})
  endif()
  if(NOT EXISTS "${found}")
    message(FATAL_ERROR "${dll} introuvable (MinGW-w64)")
  endif()
  list(APPEND VK_MINGW_RUNTIME_DLLS "${found}")
endforeach()

# Qt's French translation, inside the program: Qt's dialogs and buttons then speak French
# wherever the program is unpacked.
set(VK_QT_TRANSLATIONS /usr/share/qt6/translations)
function(vk_embed_qt_translation target)
  set(qrc ${CMAKE_BINARY_DIR}/qt_translation.qrc)
  if(NOT EXISTS ${qrc})
    file(WRITE ${qrc} "<RCC><qresource prefix=\"/translations\">"
         "<file alias=\"qtbase_fr.qm\">${VK_QT_TRANSLATIONS}/qtbase_fr.qm</file>"
         "</qresource></RCC>\n")
  endif()
  qt_add_resources(sources ${qrc})
  target_sources(${target} PRIVATE ${sources})
endfunction()

# The icon, drawn from the SVG at the sizes Windows shows, and the version the file's
# properties show.
function(vk_add_windows_resources target)
  find_program(VK_RSVG_CONVERT rsvg-convert REQUIRED)
  find_program(VK_IM_CONVERT convert REQUIRED)
  set(ico ${CMAKE_CURRENT_BINARY_DIR}/vornakelpid.ico)
  # The installer shows it too.
  set_property(GLOBAL PROPERTY VK_WINDOWS_ICON ${ico})
  set(svg ${PROJECT_SOURCE_DIR}/data/vornakelpid.svg)
  set(pngs)
  set(commands)
  foreach(size 16 24 32 48 64 256)
    set(png ${CMAKE_CURRENT_BINARY_DIR}/icon-${size}.png)
    list(APPEND pngs ${png})
    list(APPEND commands COMMAND ${VK_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${svg})
  endforeach()
  add_custom_command(OUTPUT ${ico}
    ${commands}
    COMMAND ${VK_IM_CONVERT} ${pngs} ${ico}
    DEPENDS ${svg}
    VERBATIM)
  set(VK_VERSION_COMMAS "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
  configure_file(${PROJECT_SOURCE_DIR}/src/ui/windows/vornakelpid.rc.in
                 ${CMAKE_CURRENT_BINARY_DIR}/vornakelpid.rc @ONLY)
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/vornakelpid.rc
                              PROPERTIES OBJECT_DEPENDS ${ico})
  target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/vornakelpid.rc)
  # The .rc is UTF-8.
  target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:RC>:-c65001>)
endfunction()

# Copies what `target` needs to run beside it in `dir`: Qt's DLLs, the platform plug-in and the
# Windows style in their folders, and the MinGW run-time. TEST adds QtTest, which the window's
# tests use.
function(vk_deploy_qt target dir)
  cmake_parse_arguments(PARSE_ARGV 2 arg "TEST" "" "")
  set(qt_bin ${VK_WINDOWS_QT}/bin)
  set(qt_plugins ${VK_WINDOWS_QT}/plugins)
  set(dlls ${qt_bin}/Qt6Core.dll ${qt_bin}/Qt6Gui.dll ${qt_bin}/Qt6Widgets.dll
           ${VK_MINGW_RUNTIME_DLLS})
  if(arg_TEST)
    list(APPEND dlls ${qt_bin}/Qt6Test.dll)
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}/platforms ${dir}/styles
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${dlls} ${dir}/
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${qt_plugins}/platforms/qwindows.dll
            ${dir}/platforms/
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${qt_plugins}/styles/qwindowsvistastyle.dll
            ${dir}/styles/
    VERBATIM)
endfunction()

# vornakelpid-VERSION-win64.zip: a folder of that name holding the window with its DLLs, the
# companion, the demo firmware, LISEZMOI.txt (CR LF) and the licences. Its files carry one
# fixed time, so that the same sources and the same Qt give the same archive.
function(vk_add_windows_zip)
  set(name vornakelpid-${PROJECT_VERSION}-win64)
  set(dir ${PROJECT_BINARY_DIR}/${name})
  # FreeType's licence asks for a credit naming the year of the version shipped, which its
  # header's copyright line ends with.
  if(NOT VK_WINDOWS_FREETYPE)
    message(FATAL_ERROR "VK_WINDOWS_FREETYPE vide : le zip porte FreeType et sa licence "
                        "(-DVK_WINDOWS_FREETYPE=$(scripts/windows-freetype))")
  endif()
  file(READ ${VK_WINDOWS_FREETYPE}/include/freetype2/freetype/freetype.h freetype_h)
  foreach(part MAJOR MINOR PATCH)
    string(REGEX MATCH "#define FREETYPE_${part} +([0-9]+)" _ "${freetype_h}")
    list(APPEND freetype_version ${CMAKE_MATCH_1})
  endforeach()
  list(JOIN freetype_version . VK_FREETYPE_VERSION)
  string(REGEX MATCH "Copyright \\(C\\) [0-9]+-([0-9]+)" _ "${freetype_h}")
  set(VK_FREETYPE_YEAR ${CMAKE_MATCH_1})
  if(NOT VK_FREETYPE_YEAR)
    message(FATAL_ERROR "année de FreeType introuvable dans ${VK_WINDOWS_FREETYPE}")
  endif()
  configure_file(${PROJECT_SOURCE_DIR}/docs/windows/LISEZMOI.txt.in ${dir}/LISEZMOI.txt
                 @ONLY NEWLINE_STYLE CRLF)
  configure_file(${PROJECT_SOURCE_DIR}/docs/windows/LICENCES.txt.in ${dir}/LICENCES.txt
                 @ONLY NEWLINE_STYLE CRLF)
  set(ui_dir $<TARGET_FILE_DIR:vornakelpid>)
  set(files vornakelpid.exe vornakelpid-cli.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll
            platforms/qwindows.dll styles/qwindowsvistastyle.dll demo.hex LISEZMOI.txt
            LICENCES.txt)
  foreach(dll IN LISTS VK_MINGW_RUNTIME_DLLS)
    get_filename_component(dll_name ${dll} NAME)
    list(APPEND files ${dll_name})
  endforeach()
  list(TRANSFORM files PREPEND ${name}/ OUTPUT_VARIABLE entries)
  set(stripped ${files})
  list(FILTER stripped INCLUDE REGEX "\\.(dll|exe)$")
  list(TRANSFORM stripped PREPEND ${dir}/)
  # Qt's licence (the LGPL, which builds on the GPL), those of the libraries inside its DLLs, and
  # where each of its files comes from.
  set(qt_licences)
  foreach(licence LGPL-3.0-only GPL-3.0-only BSD-3-Clause MIT BSL-1.0 qtbase-copyright)
    list(APPEND qt_licences ${VK_WINDOWS_QT}/licences/${licence}.txt)
  endforeach()
  # FreeType's: its two licences and the one chosen (the FTL), the BDF and PCF drivers' own
  # notices, and where each of its files comes from.
  set(freetype_licences)
  foreach(licence LICENSE FTL bdf-README pcf-README copyright)
    list(APPEND freetype_licences ${VK_WINDOWS_FREETYPE}/licences/freetype-${licence}.txt)
  endforeach()
  add_custom_command(
    OUTPUT ${PROJECT_BINARY_DIR}/${name}.zip
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${dir}/licences
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}/platforms ${dir}/styles ${dir}/licences
    COMMAND ${CMAKE_COMMAND} -E copy ${ui_dir}/vornakelpid.exe ${VK_MINGW_RUNTIME_DLLS}
            ${ui_dir}/Qt6Core.dll ${ui_dir}/Qt6Gui.dll ${ui_dir}/Qt6Widgets.dll
            $<TARGET_FILE:vornakelpid-cli> ${PROJECT_SOURCE_DIR}/examples/demo.hex ${dir}/
    COMMAND ${CMAKE_COMMAND} -E copy ${ui_dir}/platforms/qwindows.dll ${dir}/platforms/
    COMMAND ${CMAKE_COMMAND} -E copy ${ui_dir}/styles/qwindowsvistastyle.dll ${dir}/styles/
    COMMAND ${CMAKE_COMMAND} -E copy ${qt_licences} ${dir}/licences/
    COMMAND ${CMAKE_COMMAND} -E copy ${freetype_licences} ${dir}/licences/
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/third_party/spng/LICENSE
            ${dir}/licences/libspng-LICENSE.txt
    COMMAND ${CMAKE_COMMAND} -E copy /usr/share/doc/gcc-mingw-w64-base/copyright
            ${dir}/licences/gcc-runtime-copyright.txt
    COMMAND ${CMAKE_COMMAND} -E copy /usr/share/doc/mingw-w64-x86-64-dev/copyright
            ${dir}/licences/mingw-w64-copyright.txt
    # Without their symbols: a third of the size.
    COMMAND ${CMAKE_STRIP} --strip-unneeded ${stripped}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${name}.zip
    COMMAND ${CMAKE_COMMAND} -E tar cf ${name}.zip --format=zip
            "--mtime=2026-01-01 00:00:00 UTC" ${entries} ${name}/licences
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
    DEPENDS vornakelpid vornakelpid-cli ${PROJECT_SOURCE_DIR}/examples/demo.hex
            ${dir}/LISEZMOI.txt ${dir}/LICENCES.txt
    VERBATIM)
  add_custom_target(windows_zip DEPENDS ${PROJECT_BINARY_DIR}/${name}.zip)
  # What the installer installs: the zip's files, its licences one by one.
  set(licence_names libspng-LICENSE.txt gcc-runtime-copyright.txt mingw-w64-copyright.txt)
  foreach(licence IN LISTS qt_licences freetype_licences)
    get_filename_component(licence_name ${licence} NAME)
    list(APPEND licence_names ${licence_name})
  endforeach()
  list(TRANSFORM licence_names PREPEND licences/)
  set(VK_WINDOWS_FILES ${files} ${licence_names} PARENT_SCOPE)
endfunction()

# vornakelpid-VERSION-win64-setup.exe beside the zip, made by Debian's makensis from the zip's
# folder (cmake/windows_setup.nsi.in): it installs the same files for the current user, and its
# uninstaller removes them by name, one by one. The installer shows the program's icon and
# LICENCES.txt as its licence page.
function(vk_add_windows_setup)
  set(name vornakelpid-${PROJECT_VERSION}-win64)
  set(dir ${PROJECT_BINARY_DIR}/${name})
  set(exe ${PROJECT_BINARY_DIR}/${name}-setup.exe)
  find_program(VK_MAKENSIS makensis)
  if(NOT VK_MAKENSIS)
    add_custom_target(windows_setup
      COMMAND ${CMAKE_COMMAND} -E echo "makensis introuvable : installez le paquet nsis"
      COMMAND ${CMAKE_COMMAND} -E false
      VERBATIM)
    return()
  endif()
  # The files by folder: each folder's files go in once the installer is in it; the uninstaller
  # deletes each file, then the folder when nothing else is left in it.
  set(install "")
  set(uninstall "")
  set(folders "")
  # (The program's own folder is ".".)
  foreach(file IN LISTS VK_WINDOWS_FILES)
    get_filename_component(folder ./${file} DIRECTORY)
    if(NOT folder IN_LIST folders)
      list(APPEND folders ${folder})
    endif()
  endforeach()
  foreach(folder IN LISTS folders)
    string(REGEX REPLACE "^\\." "" windows_folder ${folder})
    string(REPLACE / \\ windows_folder "${windows_folder}")
    string(APPEND install "  SetOutPath \"$INSTDIR${windows_folder}\"\n")
    foreach(file IN LISTS VK_WINDOWS_FILES)
      get_filename_component(file_folder ./${file} DIRECTORY)
      if(file_folder STREQUAL folder)
        string(REPLACE / \\ windows_file ${file})
        string(APPEND install "  File \"${dir}/${file}\"\n")
        string(APPEND uninstall "  Delete \"$INSTDIR\\${windows_file}\"\n")
      endif()
    endforeach()
    if(windows_folder)
      string(APPEND uninstall "  RMDir \"$INSTDIR${windows_folder}\"\n")
    endif()
  endforeach()
  set(VK_SETUP_INSTALL "${install}")
  set(VK_SETUP_UNINSTALL "${uninstall}")
  set(VK_SETUP_EXE ${exe})
  set(VK_SETUP_LICENCE ${dir}/LICENCES.txt)
  get_property(VK_SETUP_ICON GLOBAL PROPERTY VK_WINDOWS_ICON)
  set(nsi ${PROJECT_BINARY_DIR}/windows_setup.nsi)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/windows_setup.nsi.in ${nsi} @ONLY)
  add_custom_command(
    OUTPUT ${exe}
    COMMAND ${VK_MAKENSIS} -V2 -WX -INPUTCHARSET UTF8 ${nsi}
    DEPENDS ${PROJECT_BINARY_DIR}/${name}.zip ${nsi}
    VERBATIM)
  add_custom_target(windows_setup DEPENDS ${exe})
  add_dependencies(windows_setup windows_zip)
endfunction()
